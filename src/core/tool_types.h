#pragma once
// The ToolTypes group: game modes, sound kinds, pooled kinds, button animations, skill kinds, the tagged
// enemy kinds, effect kinds, story task kinds and prop kinds. They are used unqualified throughout the
// game, except `ToolTypes::EnemyType`, which must be told apart from the ground-movement `EnemyType`.
#include "core/game_enum.h"

namespace hc::ToolTypes {

HC_GAME_ENUM(GameType, GTA_GAME, MISSION_GAME, SIEGE_GAME)

HC_GAME_ENUM(SoundType, None, BG, BTN01, 攻击, 加特林, 小激光, 超级强化, 恢复, 黑洞, 超级激光, 移动脚步, 坦克开炮,
             装甲车开炮, 飞机开炮, 普通敌人攻击, 机器人, 机器人攻击, 飞弹, 元气弹, 飞弹爆炸, DIE, 机甲移动, 获得金币, 空拳)

HC_GAME_ENUM(PoolGameType, NONE, HPCube, Expore, SoldierAtkPlayerEffect, TruckAtkPlayerEffect, AirAtkPlayerEffect)

HC_GAME_ENUM(TweenEffectTypeButton, NONE, BIG, SMALL, SHAKE, CENTERMOVE, LEFTMOVE, RIGHTMOVE, ROTATEBIG, ROTATESMALL,
             ROTATEAROUNDONCE)

HC_GAME_ENUM(SkillType, 能量弹, 超级强化, 恢复效果, 黑洞, 激光特效, 普通攻击, 僚机攻击, 砸地板, 无敌冲刺, 超级射线, 抛出物体)

HC_GAME_ENUM(EnemyType, 普通敌人, RPG敌人, 装甲车, 武装直升机, 坦克, NPC)

HC_GAME_ENUM(JinnegEffectType, 无敌冲刺, 激光特效, 黑洞, 捶地板, 恢复效果, 升级特效, 普通攻击, 持物攻击, 能量弹, 超级强化)

HC_GAME_ENUM(MessionType, 击杀普通敌人, 到达指定地点, 抢夺目标点车辆, 击杀吉普车, 击杀吉普车与普通敌人, 击杀坦克与普通敌人,
             摧毁车辆)

HC_GAME_ENUM(ArticlesType, 电线杆, 坦克炮口)

// Declared for the shop and the tank variants; nothing uses them yet.
HC_GAME_ENUM(ShoppingItemType, 血包, 毒液蛛丝, 冰冻蛛丝, 爆炸蛛丝, None)
HC_GAME_ENUM(TankType, 美式坦克)

}  // namespace hc::ToolTypes

namespace hc {
using ToolTypes::ArticlesType;
using ToolTypes::GameType;
using ToolTypes::JinnegEffectType;
using ToolTypes::MessionType;
using ToolTypes::PoolGameType;
using ToolTypes::ShoppingItemType;
using ToolTypes::SkillType;
using ToolTypes::SoundType;
using ToolTypes::TankType;
using ToolTypes::TweenEffectTypeButton;
}  // namespace hc
