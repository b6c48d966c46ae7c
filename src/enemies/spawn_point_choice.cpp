/*
 * Chooses where a new enemy appears by comparing distances: one function picks a road point, the
 * other moves the exact spot aside when earlier enemies stand close. Neither keeps state between
 * calls. Visibility reaches the first through each point's isBeLook flag and the second through
 * the `hidden` callback.
 */
#include "enemies/spawn_point_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene_object.h"

namespace hc {

RoadPoint* NearestUnseenPoint(const std::vector<Handle<RoadPoint>>& points, const Vec3& hero) {
  RoadPoint* best = nullptr;
  float bestDistance = 0;
  for (const auto& h : points) {
    RoadPoint* p = h.get();
    if (!p || p->isBeLook) continue;
    float d = Distance(p->object().position(), hero);
    // The first of equally near points wins, so the authored order breaks ties.
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

Vec3 SpreadSpot(const Vec3& base, const std::vector<Vec3>& taken, float spacing,
                const std::function<bool(const Vec3&)>& hidden) {
  auto nearest = [&](const Vec3& at) {
    float d = std::numeric_limits<float>::infinity();
    // Height is ignored here; with nothing taken the gap stays infinite, so the first hidden place
    // is returned at once.
    for (const Vec3& t : taken) d = std::min(d, std::hypot(at.x - t.x, at.z - t.z));
    return d;
  };
  constexpr int kRings = 3;
  constexpr int kFirstRing = 6;  // places on the innermost ring; ring r holds r times as many
  Vec3 roomiest = base;
  // Below every real gap, so even a hidden place with gap 0 replaces `base`.
  float roomiestGap = -1;
  for (int ring = 0; ring <= kRings; ++ring) {
    // Rings 0 to 3 hold 1, 6, 12 and 18 places, so `hidden` is asked at most 37 times.
    const int count = ring == 0 ? 1 : kFirstRing * ring;
    for (int k = 0; k < count; ++k) {
      const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(count);
      const float r = spacing * static_cast<float>(ring);
      const Vec3 at{base.x + std::cos(angle) * r, base.y, base.z + std::sin(angle) * r};
      if (!hidden(at)) continue;
      const float gap = nearest(at);
      if (gap >= spacing) return at;
      if (gap > roomiestGap) {
        roomiest = at;
        roomiestGap = gap;
      }
    }
  }
  return roomiest;
}

}  // namespace hc
