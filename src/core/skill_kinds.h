#pragma once
// The hero's current normal attack and special skill, and the one-shot gift skills.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(NormalSkillType, (Gatling, "加特林"), (Laser, "激光"))
HC_GAME_ENUM(SpecialSkillType, (Rocket, "火箭弹"), (Robot, "机器人"))
HC_GAME_ENUM(GiftSkillType, (SuperPower, "超级强化"), (EnergyOrb, "元气弹"), (SuperLaser, "超级激光"), (BlackHole, "黑洞"),
             (Heal, "回血"), (InvincibleSprint, "无敌加速跑"), (OverheadLaser, "头顶激光"), (GroundPound, "捶地板"))

}  // namespace hc
