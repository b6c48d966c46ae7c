#pragma once
// Mission level 3: defeat the mech. It plays when the chosen level is 3 and unlocks level 4.
#include "modes/mission_level_steps.h"

namespace hc {

class MechFightLevel : public MissionLevelSteps {
 public:
  HC_FIELDS_BASE(MechFightLevel, MissionLevelSteps)
  HC_CONTENT_KEY("FreeModeGameMession_04")

  void Start() override;
  void Update() override;
};

}  // namespace hc
