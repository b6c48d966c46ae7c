#pragma once
// Mission level 3: defeat the mech. It plays when the chosen level is 3 and unlocks level 4.
#include "modes/free_mode_game_mession.h"

namespace hc {

class FreeModeGameMession_04 : public FreeModeGameMession {
 public:
  HC_FIELDS_BASE(FreeModeGameMession_04, FreeModeGameMession)

  void Start() override;
  void Update() override;
};

}  // namespace hc
