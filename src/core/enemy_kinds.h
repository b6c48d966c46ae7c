#pragma once
// Ground-movement body kinds (on foot, jeep or armoured car, tank) and a soldier's animation states.
// This EnemyType is distinct from ToolTypes::EnemyType, the kind an enemy's tag carries.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(EnemyType, HUMAN, JIPUCHE, TANK)
HC_GAME_ENUM(EnemyStatusType, IDLE, WALK, RUN, ATTACK, DIE, BEATTAK, SPECIAL)

}  // namespace hc
