#pragma once
// The story missions of the game scene: the current story level of the configuration (`storyGameLV`)
// lists its tasks (kill the mission group, reach a place, take a vehicle). Half a second after the scene
// starts the level is prepared and its task list goes to the HUD's mission board; each frame the current
// task is judged, and 2 s after the last one the mission-complete panel comes up. A finished level moves
// the story on to the next one. In MISSION_GAME the scripted levels play instead and this stays off.
#include <string>

#include "platform/behaviour.h"

namespace hc {

class EnemySquad;
struct MissionCode;

class StoryMissionCtrl : public Behaviour {
 public:
  bool missionStart = false;
  HC_FIELDS(StoryMissionCtrl, (missionStart, "messionStart"))
  HC_CONTENT_KEY("StoryGameCtrl")
  HC_OPERATIONS(InitGameLvInfo, Finish)

  static constexpr float kPrepareAfter = 0.5f;
  static constexpr float kFinishAfter = 2;
  static constexpr float kReachDistance = 20;

  void Awake() override;
  void Update() override { JudgeMissionIsFinish(); }

  void InitGameLvInfo();
  void JudgeMissionIsFinish();
  void Finish();

  const std::string& TaskList() const { return msg; }

 private:
  bool PrepareTask(size_t position, const MissionCode& task, const MissionCode& first);
  EnemySquad* Group() const;

  std::string msg;
  bool finished_ = false;  // the level's completion has been told; nothing repeats
};

}  // namespace hc
