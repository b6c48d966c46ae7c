#include "city/traffic_system_npc.h"

#include <algorithm>

#include "city/lane_route.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TrafficSystem_NPC);

void TrafficSystem_NPC::OnEnable() { StartSequence(Spawning()); }

size_t TrafficSystem_NPC::ScanStart() const {
  SceneObject* path = object().Find("_01");
  // With isS false a path of seven waypoints is scanned from index 3, and only its second half can
  // supply a spawn point.
  return isS || !path ? 0 : path->childCount() / 2;
}

Sequence TrafficSystem_NPC::Spawning() {
  co_await WaitSeconds(float(object().siblingIndex()) * 0.01f);
  if (!CheckRoute(object(), object().Find("_01"), "footpath")) co_return;
  for (;;) {
    SpawnOnce();
    // Flips even when the round spawned nothing, so a half without a suitable waypoint does not
    // hold up the other.
    isS = !isS;
    co_await WaitSeconds(world().random().Range(3.0f, 5.0f));
  }
}

SceneObject* TrafficSystem_NPC::SpawnOnce() {
  SceneObject* path = object().Find("_01");
  SceneObject* parent = object().Find("Npc");
  if (!path) return nullptr;
  // A walker removes itself from the list when it goes; one destroyed without that leaves an empty entry.
  std::erase_if(enemyList, [](const ObjectRef& r) { return !r.get(); });
  int at = FindSpawnPoint(*path, ScanStart(), int(enemyList.size()) < count);
  if (at < 0) return nullptr;
  if (npc.empty()) {
    log::Warning("{}: footpath \"{}\" has no walker templates", world().activeSceneName(), object().path());
    return nullptr;
  }
  SceneObject* t = npc[size_t(world().random().Range(0, int(npc.size())))].get();
  if (!t) return nullptr;
  SceneObject* walker = world().Clone(*t, path->GetChild(size_t(at))->position(), Quat(1, 0, 0, 0));
  // The walker's ground movement (no chasing of the hero, patrolling this path) and its owner are set
  // here once the soldier-type walker carries them.
  walker->SetActive(true);
  walker->SetParent(parent);
  enemyList.push_back(walker->handle());
  return walker;
}

}  // namespace hc
