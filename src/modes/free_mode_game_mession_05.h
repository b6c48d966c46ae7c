#pragma once
// Mission level 4 and beyond, the endless group: fewer soldiers on each further play of the run (5, 4, 3, 2,
// then again). It plays for every chosen level from 4 on; each clear unlocks one more entry of the level list.
#include "modes/free_mode_game_mession.h"

namespace hc {

class FreeModeGameMession_05 : public FreeModeGameMession {
 public:
  float _startTime_0X = 0;
  HC_FIELDS_BASE(FreeModeGameMession_05, FreeModeGameMession, _startTime_0X)

  void Start() override;
  void Update() override;
};

}  // namespace hc
