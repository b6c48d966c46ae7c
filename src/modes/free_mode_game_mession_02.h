#pragma once
// Mission level 1: clear the enemy group that comes at the level's place. It plays when the chosen level
// is 1 and unlocks level 2.
#include "modes/free_mode_game_mession.h"

namespace hc {

class FreeModeGameMession_02 : public FreeModeGameMession {
 public:
  HC_FIELDS_BASE(FreeModeGameMession_02, FreeModeGameMession)

  void Start() override;
  void Update() override;
};

}  // namespace hc
