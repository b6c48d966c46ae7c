/*
 * Picks the waypoint where a spawner places its next car or walker, and checks that a route is
 * usable at all.
 */
#include "city/lane_route.h"

#include "enemies/road_point.h"
#include "platform/log.h"
#include "platform/render/renderer.h"
#include "platform/world.h"

namespace hc {

bool WaypointSeen(const SceneObject& waypoint) {
  if (const RoadPoint* p = waypoint.GetBehaviour<RoadPoint>()) return p->isBeLook;
  const Renderer* r = waypoint.GetBehaviour<Renderer>();
  return r && r->isVisible();
}

int FindSpawnPoint(const SceneObject& route, size_t start, bool belowLimit) {
  bool ready = false;
  for (size_t k = start; k < route.childCount(); ++k) {
    bool seen = WaypointSeen(*route.GetChild(k));
    // Only an earlier hidden waypoint sets ready, so k - 1 is never below start and is itself
    // hidden: hidden, hidden, seen from start 0 returns 1.
    if (ready && seen) return int(k) - 1;
    // At the limit ready stays false, so the walk ends in -1.
    if (!seen && belowLimit) ready = true;
  }
  return -1;
}

bool CheckRoute(const SceneObject& owner, const SceneObject* route, std::string_view kind) {
  if (route && route->childCount() >= 2) return true;
  log::Error("{}: {} \"{}\" needs a child \"_01\" with at least two waypoints (it has {}); it spawns nothing",
             owner.world().activeSceneName(), kind, owner.path(), route ? route->childCount() : 0);
  return false;
}

}  // namespace hc
