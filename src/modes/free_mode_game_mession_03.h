#pragma once
// Mission level 2: bring the guarded group down to its last object (the marker that stays), which the
// targeting overlay points the way to. It plays when the chosen level is 2 and unlocks level 3.
#include "modes/free_mode_game_mession.h"

namespace hc {

class FreeModeGameMession_03 : public FreeModeGameMession {
 public:
  HC_FIELDS_BASE(FreeModeGameMession_03, FreeModeGameMession)

  void Start() override;
  void Update() override;
};

}  // namespace hc
