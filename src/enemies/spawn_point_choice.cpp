#include "enemies/spawn_point_choice.h"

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

}  // namespace hc
