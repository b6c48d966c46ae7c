#pragma once
// The spawn-point rule both enemy spawners share: the road point nearest the hero that no camera sees, so
// enemies come in out of view; none when every point is seen (the spawner then waits).
#include <vector>

#include "enemies/road_point.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

RoadPoint* NearestUnseenPoint(const std::vector<Handle<RoadPoint>>& points, const Vec3& hero);

}  // namespace hc
