#pragma once
// The owner of the city's checkpoint races. Each entry of `raceLayouts` is a switched-off race layout
// ("MessionStart", "TimeLine", "MessionEndGroup"); a run of a race is a clone of it named "MovePos" below
// this object. Races are placed 2 s after the scene starts and again 15 s after each finish.
#include <vector>

#include "platform/behaviour.h"

namespace hc {

class RaceCtrl : public Behaviour {
 public:
  std::vector<ObjectRef> raceLayouts;
  bool isStart = false;
  HC_FIELDS(RaceCtrl, (raceLayouts, "mession"), isStart)
  HC_CONTENT_KEY("MoveTartMession")
  HC_OPERATIONS(InitMessin)

  static constexpr float kFirstPlacing = 2;
  static constexpr float kPlaceAgain = 15;
  static constexpr float kCutIn = 2;

  void Awake() override;

  void StartNextMission(int index, float invokeTime) { StartSequence(InitNextMission(index, invokeTime)); }
  Sequence InitNextMission(int index, float invokeTime);
  // The clone of race `index`, or null (with a log line) when the layout misses a part.
  SceneObject* InitMissionRestart(int index);
  // For a control to bind: the race again 15 s from now.
  void InitMessin(int index) { StartNextMission(index, kPlaceAgain); }

  // The cut-in of a touched start marker: the game holds and the main camera is off for its 2 s. It runs
  // here, not on the marker, because the marker is switched off the moment it is touched and a race
  // finished inside the cut-in takes its clone with it; the pause is always lifted.
  void BeginCutIn();

 private:
  Sequence ShowMissionStart();
};

}  // namespace hc
