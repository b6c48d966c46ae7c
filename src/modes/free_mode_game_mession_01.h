#pragma once
// Mission level 0, the tutorial: hold the stick up, then down, then go to the marked place. It plays
// when the chosen level is 0 and unlocks level 1.
#include "modes/free_mode_game_mession.h"

namespace hc {

class FreeModeGameMession_01 : public FreeModeGameMession {
 public:
  HC_FIELDS_BASE(FreeModeGameMession_01, FreeModeGameMession)

  void Start() override;
  void Update() override;
  void NextMession() override;
};

}  // namespace hc
