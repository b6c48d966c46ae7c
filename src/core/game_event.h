#pragma once
// Event codes of the event center. COUCH and MessageBoard are declared for later use; nothing sends them.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(GameEvent, LevelUP, GameOver, (MISSION_UI, "MESSION_UI"), COUCH, (MessageBoard, "MsgBord"))

}  // namespace hc
