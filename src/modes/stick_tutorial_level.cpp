/*
 * Plays three steps chosen by missionIndex: two stick exercises, then a walk to a marked place.
 * Update judges the current step and calls NextMission after each exercise; the third step ends
 * the level itself. The _flyTime fields serve first as the stick's measure and then as the wait
 * timer.
 */
#include "modes/stick_tutorial_level.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(StickTutorialLevel);

namespace {
constexpr float kUpDone = 10, kUpWaitFrom = 11, kUpWaitTo = 15;
constexpr float kDownDone = -2, kDownWaitTo = -10;
}  // namespace

// The chosen level is read as it stands: level 0 is played when it is chosen.
void StickTutorialLevel::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV == 0)) return;
  StartLater("MessionStart_01");
}

void StickTutorialLevel::Update() {
  const float dt = world().time().deltaTime;
  if (missionIndex == 0) {
    // The upper bound keeps the effects to one run: a value of 0.6 jumps to 11, which only the
    // branch below accepts, and 4 s later 15 is reached.
    if (_flyTime_01 > 0.5f && _flyTime_01 < kUpDone) {
      _flyTime_01 = kUpWaitFrom;
      if (SceneObject* hint = Go(0, 3)) hint->SetActive(false);
      if (MissionLevelSettings* e = Entry(0)) Broadcast("Finsh  " + e->finishInfo);
    } else if (_flyTime_01 >= kUpWaitFrom) {
      _flyTime_01 += dt;
      if (_flyTime_01 >= kUpWaitTo) NextMission();
    }
  } else if (missionIndex == 1) {
    // Mirrored with negative values: -0.6 becomes -2, which fails this test next frame, then runs
    // down to -10 in 8 s.
    if (_flyTime_02 < -0.5f && _flyTime_02 > kDownDone) {
      _flyTime_02 = kDownDone;
      if (SceneObject* hint = Go(1, 3)) hint->SetActive(false);
      if (MissionLevelSettings* e = Entry(1)) Broadcast("Finsh  " + e->finishInfo);
    } else if (_flyTime_02 <= kDownDone) {
      _flyTime_02 -= dt;
      if (_flyTime_02 <= kDownWaitTo) NextMission();
    }
  } else if (missionIndex == 2 && !LevelDone()) {
    if (!CountTo(_startTime_03, kGuard)) return;
    EnemySquad* guards = GroupOn(Go(2, 3));
    // FirstPass comes last so that the pass is used up only when the hero is near and the guards
    // are cleared; false means the whole wave need not have spawned.
    if (HeroDistanceTo(Go(2, 1)) < kNearGoal && GroupCleared(guards, false) && FirstPass(2)) {
      FinishLevel(1, 1);
      if (MissionLevelSettings* e = Entry(2)) Broadcast("Finsh  " + e->finishInfo);
    }
  }
}

void StickTutorialLevel::NextMission() {
  if (missionIndex == 0) {
    log::Info("完成第一个任务");
    missionIndex = 1;
    MissionStart_02();
  } else if (missionIndex == 1) {
    log::Info("完成第二个任务");
    missionIndex = 2;
    // The third step is set up right here, and a call at index 2 does nothing.
    PointOverlayAt(Go(2, 1));
    if (MissionLevelSettings* e = Entry(2)) Broadcast(e->finishInfo);
  }
}

}  // namespace hc
