#pragma once
// Body model sets of the skin changer: civilians and soldiers.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(ModelType, NPC, SOLDIER)

}  // namespace hc
