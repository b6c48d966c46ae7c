#pragma once
// The step library of the scripted mission levels (MISSION_GAME), and a seven-step sequence of its own for
// an object that carries it rather than a level script. A step is one entry of `missionLevelSettings`:
// push the stick up, push it down, clear an enemy group, defeat the mech, and so on. Each step's start
// sends its instruction to the HUD's mission board; a passed step opens the mission-complete panel once.
// The level scripts (StickTutorialLevel to _05) pick the steps and the test of their level, and each
// plays only when the chosen level (`storyGameLV`) is its own, so exactly one of them runs.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/tween/tween.h"
#include "platform/ui/joystick.h"
#include "ui/targeting_overlay.h"

namespace hc {

class EnemySquad;

struct MissionLevelSettings {
  int finishCount = 0;
  int finishDemand = 0;
  std::string finishInfo;  // the step's instruction
  int giftCoin = 0;
  ObjectRef specialGo_01;  // the step's main object: a hint image, a group's holder, counted children, the mech
  ObjectRef specialGo_02;  // a place or follow-up object
  ObjectRef specialGo_03;  // the animated hint, or an enemy group
  HC_STRUCT(MissionLevelSettings, finishCount, finishDemand, finishInfo, giftCoin, specialGo_01, specialGo_02,
            specialGo_03)
};

class MissionLevelSteps : public Behaviour {
 public:
  std::vector<MissionLevelSettings> missionLevelSettings;
  ObjectRef missionBoard;  // the mission-complete panel
  Handle<TargetingOverlay> secoundUi;
  int missionIndex = 0;
  float _flyTime_01 = 0;
  float _flyTime_02 = 0;
  float _startTime_03 = 0;
  float _startTime_04 = 0;
  float _startTime_05 = 0;
  float _startTime_06 = 0;
  HC_FIELDS(MissionLevelSteps, (missionLevelSettings, "messionFreeModeConfig"), (missionBoard, "messionBord"),
            secoundUi, (missionIndex, "messionIndex"), _flyTime_01,
            _flyTime_02, _startTime_03, _startTime_04, _startTime_05, _startTime_06)
  HC_CONTENT_KEY("FreeModeGameMession")
  HC_OPERATIONS((MissionStart_01, "MessionStart_01"), (MissionStart_02, "MessionStart_02"),
                (MissionStart_03, "MessionStart_03"), (MissionStart_04, "MessionStart_04"),
                (MissionStart_05, "MessionStart_05"), (MissionStart_06, "MessionStart_06"),
                (MissionStart_07, "MessionStart_07"), (NextMission, "NextMession"))

  static constexpr float kStartAfter = 2;
  static constexpr float kGuard = 3;        // a group's step is not judged before it had time to spawn
  static constexpr float kNearGoal = 3;
  static constexpr float kMechDoneAt = 8;   // the mech's step ends 5 s after the first judged moment
  static constexpr int kSteps = 7;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void MissionStart_01();
  void MissionStart_02();
  void MissionStart_03();
  void MissionStart_04();
  void MissionStart_05();
  void MissionStart_06();
  void MissionStart_07();
  void MissionBegin_01(Vec2 v);
  void MissionBegin_02(Vec2 v);
  virtual void NextMission();

  // This script plays the level (it is enabled and was chosen).
  bool Running() const { return running_; }
  // The level's end has been reached (its effects ran once).
  bool LevelDone() const { return levelDone_; }

 protected:
  // Looks up the panel, the overlay and the stick. False (and the behaviour switched off) outside
  // MISSION_GAME or when `chosen` is false.
  bool Begin(bool chosen);
  // Runs `step` (a named operation) 2 s from now.
  void StartLater(const char* step) { Invoke(step, kStartAfter); }
  MissionLevelSettings* Entry(size_t k);
  SceneObject* Go(size_t k, int which);
  // The mission group below entry k's main object ("Mession_02Enemy/Road"), or null with a log line once.
  EnemySquad* EntryGroup(size_t k);
  EnemySquad* GroupOn(SceneObject* o);
  // No living member left. With `wholeWave`, only once the group has also spawned its whole wave, so a
  // group slow to begin is not taken for a cleared one.
  bool GroupCleared(EnemySquad* g, bool wholeWave = true) const;
  // Counts `timer` up to `until`; true once it got there.
  bool CountTo(float& timer, float until);
  // The mech's step on `timer`: 3 s first, then it waits while the mech fights, then 5 s more.
  bool MechStepDone(float& timer);
  void Broadcast(const std::string& text);
  void ShowBoard();
  void PointOverlayAt(SceneObject* target);
  void ClearOverlay();
  bool OverlayHasTarget();
  float HeroDistanceTo(SceneObject* o);
  // A passed test: its effects run the first time only, so the panel does not come back after Next.
  bool FirstPass(int index);
  // The end of the level: `nextLevel` becomes the chosen level (unless negative) after the unlock.
  void FinishLevel(int unlock, int nextLevel);
  void ListenToStick(void (MissionLevelSteps::*listener)(Vec2));

  float _startTime_07 = 0;
  Tween _missionTween01;
  Handle<Joystick> _missionJoyStick01;

 private:
  void StartGroupStep(size_t entry, SceneObject* at);
  bool running_ = false;
  bool levelDone_ = false;
  bool passed_[kSteps] = {};
  bool reportedNoGroup_ = false;
  bool reportedNoEntry_ = false;
  bool reportedNoMech_ = false;
  std::vector<ListenerId> listeners_;
};

}  // namespace hc
