#pragma once
// The reward of one sign-in day: coins, or the unlock of skin 1.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(SignItemRewardType, COIN, SKIN)

}  // namespace hc
