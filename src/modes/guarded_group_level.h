#pragma once
// Mission level 2: bring the guarded group down to its last object (the marker that stays), which the
// targeting overlay points the way to. It plays when the chosen level is 2 and unlocks level 3.
#include "modes/mission_level_steps.h"

namespace hc {

class GuardedGroupLevel : public MissionLevelSteps {
 public:
  HC_FIELDS_BASE(GuardedGroupLevel, MissionLevelSteps)
  HC_CONTENT_KEY("FreeModeGameMession_03")

  void Start() override;
  void Update() override;
};

}  // namespace hc
