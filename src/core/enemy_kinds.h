#pragma once
// Ground-movement body kinds (on foot, jeep or armoured car, tank) and a soldier's animation states.
// GroundBodyKind is how a body moves; EnemyKind (tool_types.h) is what kind of enemy a tag says it is.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(GroundBodyKind, (OnFoot, "HUMAN"), (Wheeled, "JIPUCHE"), (Tracked, "TANK"))
HC_GAME_ENUM(EnemyStatusType, IDLE, WALK, RUN, ATTACK, DIE, BEATTAK, SPECIAL)

}  // namespace hc
