#pragma once
// The hero's current normal attack and special skill, and the one-shot gift skills.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(NormalSkillType, 加特林, 激光)
HC_GAME_ENUM(SpecialSkillType, 火箭弹, 机器人)
HC_GAME_ENUM(GiftSkillType, 超级强化, 元气弹, 超级激光, 黑洞, 回血, 无敌加速跑, 头顶激光, 捶地板)

}  // namespace hc
