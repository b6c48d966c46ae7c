#pragma once
// The spawn-point rule both enemy spawners share: the road point nearest the hero that no camera sees, so
// enemies come in out of view; none when every point is seen (the spawner then waits).
#include <functional>
#include <vector>

#include "enemies/road_point.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

RoadPoint* NearestUnseenPoint(const std::vector<Handle<RoadPoint>>& points, const Vec3& hero);

// Several enemies topped up at one road point would start inside each other. The place for the next one:
// `base` itself, else the first place on rings of `spacing` round it (at the height of `base`) that stands
// at least `spacing` from everything in `taken` and that `hidden` accepts; failing that, the hidden place
// farthest from its nearest neighbour; `base` when none is hidden.
Vec3 SpreadSpot(const Vec3& base, const std::vector<Vec3>& taken, float spacing,
                const std::function<bool(const Vec3&)>& hidden);

}  // namespace hc
