/*
 * Plays the tutorial on the shared step library with its own Update and NextMession. Each stick
 * total doubles as the step's state: a long enough push moves it to a marker value, from where it
 * runs on as a waiting clock, and NextMession follows without the panel. The last step ends the
 * level through FinishLevel.
 */
#include "modes/free_mode_game_mession_01.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(FreeModeGameMession_01);

namespace {
// With the stick released, the upward wait runs from 11 to 15, about 4 s, and the downward one
// from -2 to -10, about 8 s.
constexpr float kUpDone = 10, kUpWaitFrom = 11, kUpWaitTo = 15;
constexpr float kDownDone = -2, kDownWaitTo = -10;
}  // namespace

// The chosen level is read as it stands: level 0 is played when it is chosen.
void FreeModeGameMession_01::Start() {
  if (!Begin(GameManager::Instance()->Vars().storyGameLV == 0)) return;
  StartLater("MessionStart_01");
}

void FreeModeGameMession_01::Update() {
  const float dt = world().time().deltaTime;
  if (messionIndex == 0) {
    if (_flyTime_01 > 0.5f && _flyTime_01 < kUpDone) {
      _flyTime_01 = kUpWaitFrom;
      if (SceneObject* hint = Go(0, 3)) hint->SetActive(false);
      if (MessionFreeModeConfig* e = Entry(0)) Broadcast("Finsh  " + e->finishInfo);
    } else if (_flyTime_01 >= kUpWaitFrom) {
      _flyTime_01 += dt;
      if (_flyTime_01 >= kUpWaitTo) NextMession();
    }
  } else if (messionIndex == 1) {
    if (_flyTime_02 < -0.5f && _flyTime_02 > kDownDone) {
      // The marker lies outside the range tested above, so the hint and the message are handled
      // once.
      _flyTime_02 = kDownDone;
      if (SceneObject* hint = Go(1, 3)) hint->SetActive(false);
      if (MessionFreeModeConfig* e = Entry(1)) Broadcast("Finsh  " + e->finishInfo);
    } else if (_flyTime_02 <= kDownDone) {
      _flyTime_02 -= dt;
      if (_flyTime_02 <= kDownWaitTo) NextMession();
    }
  } else if (messionIndex == 2 && !LevelDone()) {
    if (!CountTo(_startTime_03, kGuard)) return;
    BornEnemyGroup* guards = GroupOn(Go(2, 3));
    // `wholeWave` is false because this level does not go through MessionStart_03, which resets
    // the wave flag; only living members count.
    if (HeroDistanceTo(Go(2, 1)) < kNearGoal && GroupCleared(guards, false) && FirstPass(2)) {
      FinishLevel(1, 1);
      if (MessionFreeModeConfig* e = Entry(2)) Broadcast("Finsh  " + e->finishInfo);
    }
  }
}

void FreeModeGameMession_01::NextMession() {
  if (messionIndex == 0) {
    log::Info("完成第一个任务");
    messionIndex = 1;
    MessionStart_02();
  } else if (messionIndex == 1) {
    log::Info("完成第二个任务");
    messionIndex = 2;
    PointOverlayAt(Go(2, 1));
    if (MessionFreeModeConfig* e = Entry(2)) Broadcast(e->finishInfo);
  }
}

}  // namespace hc
