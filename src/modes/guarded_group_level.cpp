/*
 * Activates the guarded group, points the overlay at its marker and drops the pointer once the
 * hero is near. The level ends after one child has been left for long enough.
 */
#include "modes/guarded_group_level.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(GuardedGroupLevel);

namespace {

constexpr float kDoneAt = 5;

size_t ChildrenLeft(const SceneObject& o) {
  size_t n = 0;
  for (SceneObject* c : o.children())
    if (!c->pendingDestroy()) ++n;
  return n;
}

}  // namespace

void GuardedGroupLevel::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV == 2)) return;
  Invoke([this] {
    if (SceneObject* group = Go(0, 1)) group->SetActive(true);
    PointOverlayAt(Go(0, 2));
    if (MissionLevelSettings* e = Entry(0)) Broadcast(e->finishInfo);
  }, kStartAfter);
}

void GuardedGroupLevel::Update() {
  if (LevelDone()) return;
  if (HeroDistanceTo(Go(0, 2)) < kNearGoal && OverlayHasTarget()) ClearOverlay();
  if (!CountTo(_startTime_03, kGuard)) return;
  SceneObject* group = Go(0, 1);
  if (!group || ChildrenLeft(*group) != 1) return;
  // CountTo stops adding at kGuard, so further time comes from here, on frames with one child
  // left; it isn't reset.
  _startTime_03 += world().time().deltaTime;
  if (_startTime_03 > kDoneAt && FirstPass(0)) FinishLevel(3, 3);
}

}  // namespace hc
