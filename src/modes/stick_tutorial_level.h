#pragma once
// Mission level 0, the tutorial: hold the stick up, then down, then go to the marked place. It plays
// when the chosen level is 0 and unlocks level 1.
#include "modes/mission_level_steps.h"

namespace hc {

class StickTutorialLevel : public MissionLevelSteps {
 public:
  HC_FIELDS_BASE(StickTutorialLevel, MissionLevelSteps)
  HC_CONTENT_KEY("FreeModeGameMession_01")

  void Start() override;
  void Update() override;
  void NextMission() override;
};

}  // namespace hc
