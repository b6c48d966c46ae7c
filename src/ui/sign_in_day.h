#pragma once
// One day of the sign-in calendar as authored in the scene: its label, reward and the three looks
// (future, today, done) of its slot.
#include <string>

#include "core/sign_item_reward_type.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/sprites.h"

namespace hc {

struct SignInDay {
  Color beSignColor{1, 1, 1, 1}, noSignColor{1, 1, 1, 1}, isSignColor{1, 1, 1, 1};
  std::string signDayShow;
  SpriteRef beSignSprite, noSignSprite, isSignSprite;
  Color beRewardColor{1, 1, 1, 1}, noRewardColor{1, 1, 1, 1}, isRewardColor{1, 1, 1, 1};
  std::string rewardContShow;  // for a coin day, the number of coins
  std::string rewardContShowInfo;
  SpriteRef sprite;
  SignItemRewardType signItemRewardType = SignItemRewardType::COIN;
  Vec3 bornPos{0, 0, 0};
  HC_STRUCT(SignInDay, beSignColor, noSignColor, isSignColor, signDayShow, beSignSprite, noSignSprite, isSignSprite,
            beRewardColor, noRewardColor, isRewardColor, rewardContShow, rewardContShowInfo, sprite,
            signItemRewardType, bornPos)
};

}  // namespace hc
