#pragma once
// Mission level 1: clear the enemy group that comes at the level's place. It plays when the chosen level
// is 1 and unlocks level 2.
#include "modes/mission_level_steps.h"

namespace hc {

class ClearGroupLevel : public MissionLevelSteps {
 public:
  HC_FIELDS_BASE(ClearGroupLevel, MissionLevelSteps)
  HC_CONTENT_KEY("FreeModeGameMession_02")

  void Start() override;
  void Update() override;
};

}  // namespace hc
