/*
 * Runs one spawn loop per footpath: wait a little, check the route, then make a round, flip isS
 * and sleep for a random time. A round prunes the list of walkers, asks the shared route search
 * for a waypoint, and clones a template there. The new walker is told its path and its spawner,
 * and enemyList keeps a handle to it, which is what the limit counts.
 */
#include "city/footpath_spawner.h"

#include <algorithm>

#include "city/lane_route.h"
#include "enemies/ground_movement.h"
#include "enemies/soldier_animator.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(FootpathSpawner);

void FootpathSpawner::OnEnable() { StartSequence(Spawning()); }

void FootpathSpawner::Leave(SceneObject& member) {
  std::erase_if(enemyList, [&member](const ObjectRef& r) { return r.get() == &member; });
}

size_t FootpathSpawner::ScanStart() const {
  SceneObject* path = object().Find("_01");
  // With 7 waypoints the halfway start is index 3. isS begins false unless the content sets it, so
  // the first round scans from there.
  return isS || !path ? 0 : path->childCount() / 2;
}

Sequence FootpathSpawner::Spawning() {
  co_await WaitSeconds(float(object().siblingIndex()) * 0.01f);
  // An unusable route ends the sequence; only another OnEnable starts it again.
  if (!CheckRoute(object(), object().Find("_01"), "footpath")) co_return;
  for (;;) {
    SpawnOnce();
    // Flipped even when the round produced nothing, so a stretch without a spawn point does not
    // hold up the other start.
    isS = !isS;
    co_await WaitSeconds(world().random().Range(3.0f, 5.0f));
  }
}

SceneObject* FootpathSpawner::SpawnOnce() {
  SceneObject* path = object().Find("_01");
  SceneObject* parent = object().Find("Npc");
  if (!path) return nullptr;
  // A walker removes itself from the list when it goes; one destroyed without that leaves an empty entry.
  std::erase_if(enemyList, [](const ObjectRef& r) { return !r.get(); });
  // The dead entries must be gone by now, or they would count towards the limit and block new
  // walkers.
  int at = FindSpawnPoint(*path, ScanStart(), int(enemyList.size()) < count);
  if (at < 0) return nullptr;
  if (npc.empty()) {
    log::Warning("{}: footpath \"{}\" has no walker templates", world().activeSceneName(), object().path());
    return nullptr;
  }
  SceneObject* t = npc[size_t(world().random().Range(0, int(npc.size())))].get();
  if (!t) return nullptr;
  SceneObject* walker = world().Clone(*t, path->GetChild(size_t(at))->position(), Quat(1, 0, 0, 0));
  // It patrols this path and leaves the hero alone.
  if (auto* move = walker->GetBehaviour<GroundMovement>()) {
    // Set before SetActive, so a clone of an inactive template already has its path when it is
    // switched on.
    move->isMovePlayer = false;
    move->isActiveTracking = false;
    move->SetMoveDirGroup(path);
  }
  walker->SetActive(true);
  walker->SetParent(parent);
  // Hands over this spawner as the roster whose Leave takes the walker off the list.
  if (auto* anim = walker->GetBehaviour<SoldierAnimator>()) anim->BornInit(this);
  enemyList.push_back(walker->handle());
  return walker;
}

}  // namespace hc
