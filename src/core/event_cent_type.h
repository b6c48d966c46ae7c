#pragma once
// Event codes of the event center. COUCH and MsgBord are declared for later use; nothing sends them.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(EventCentType, LevelUP, GameOver, MESSION_UI, COUCH, MsgBord)

}  // namespace hc
