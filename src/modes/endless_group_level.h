#pragma once
// Mission level 4 and beyond, the endless group: fewer soldiers on each further play of the run (5, 4, 3, 2,
// then again). It plays for every chosen level from 4 on; each clear unlocks one more entry of the level list.
#include "modes/mission_level_steps.h"

namespace hc {

class EndlessGroupLevel : public MissionLevelSteps {
 public:
  float _startTime_0X = 0;
  HC_FIELDS_BASE(EndlessGroupLevel, MissionLevelSteps, _startTime_0X)
  HC_CONTENT_KEY("FreeModeGameMession_05")

  void Start() override;
  void Update() override;
};

}  // namespace hc
