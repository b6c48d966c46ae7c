#pragma once
// The ToolTypes group: game modes, sound kinds, pooled kinds, button animations, skill kinds, the tagged
// enemy kinds, effect kinds, story task kinds and prop kinds. They are used unqualified throughout the
// game; `EnemyKind` (what a tag says an enemy is) differs from the ground movement's `GroundBodyKind`.
#include "core/game_enum.h"

namespace hc::ToolTypes {

HC_GAME_ENUM(GameType, GTA_GAME, MISSION_GAME, SIEGE_GAME)

HC_GAME_ENUM(SoundType, None, BG, BTN01, (Attack, "攻击"), (Gatling, "加特林"), (SmallLaser, "小激光"), (SuperPower, "超级强化"),
             (Recover, "恢复"), (BlackHole, "黑洞"), (SuperLaser, "超级激光"), (Footsteps, "移动脚步"), (TankCannon, "坦克开炮"),
             (ArmoredCarCannon, "装甲车开炮"), (HelicopterGun, "飞机开炮"), (SoldierAttack, "普通敌人攻击"), (Robot, "机器人"),
             (RobotAttack, "机器人攻击"), (Missile, "飞弹"), (EnergyOrb, "元气弹"), (MissileBlast, "飞弹爆炸"), DIE,
             (MechSteps, "机甲移动"), (CoinPickedUp, "获得金币"), (EmptyPunch, "空拳"), HeroHit)

HC_GAME_ENUM(PoolGameType, NONE, HPCube, Expore, SoldierAtkPlayerEffect, TruckAtkPlayerEffect, AirAtkPlayerEffect)

HC_GAME_ENUM(TweenEffectTypeButton, NONE, BIG, SMALL, SHAKE, CENTERMOVE, LEFTMOVE, RIGHTMOVE, ROTATEBIG, ROTATESMALL,
             ROTATEAROUNDONCE)

HC_GAME_ENUM(SkillType, (EnergyBall, "能量弹"), (SuperPower, "超级强化"), (RecoverEffect, "恢复效果"), (BlackHole, "黑洞"),
             (LaserEffect, "激光特效"), (NormalAttack, "普通攻击"), (WingmanAttack, "僚机攻击"), (GroundSmash, "砸地板"),
             (InvincibleDash, "无敌冲刺"), (SuperRay, "超级射线"), (ThrowObject, "抛出物体"))

HC_GAME_ENUM(EnemyKind, (Soldier, "普通敌人"), (RocketSoldier, "RPG敌人"), (ArmoredCar, "装甲车"), (Helicopter, "武装直升机"),
             (Tank, "坦克"), NPC)

HC_GAME_ENUM(SkillEffectType, (InvincibleDash, "无敌冲刺"), (LaserEffect, "激光特效"), (BlackHole, "黑洞"), (GroundPound, "捶地板"),
             (RecoverEffect, "恢复效果"), (LevelUpEffect, "升级特效"), (NormalAttack, "普通攻击"), (HeldObjectAttack, "持物攻击"),
             (EnergyBall, "能量弹"), (SuperPower, "超级强化"))

HC_GAME_ENUM(MissionType, (KillSoldiers, "击杀普通敌人"), (ReachPlace, "到达指定地点"), (SeizeVehicle, "抢夺目标点车辆"),
             (KillJeeps, "击杀吉普车"), (KillJeepsAndSoldiers, "击杀吉普车与普通敌人"), (KillTanksAndSoldiers, "击杀坦克与普通敌人"),
             (DestroyVehicles, "摧毁车辆"))

HC_GAME_ENUM(PropType, (TelegraphPole, "电线杆"), (TankBarrel, "坦克炮口"))

// Declared for the shop and the tank variants; nothing uses them yet.
HC_GAME_ENUM(ShoppingItemType, (HealthPack, "血包"), (VenomWeb, "毒液蛛丝"), (FreezeWeb, "冰冻蛛丝"), (ExplosiveWeb, "爆炸蛛丝"),
             None)
HC_GAME_ENUM(TankType, (BattleTank, "美式坦克"))

}  // namespace hc::ToolTypes

namespace hc {
using ToolTypes::PropType;
using ToolTypes::GameType;
using ToolTypes::SkillEffectType;
using ToolTypes::MissionType;
using ToolTypes::PoolGameType;
using ToolTypes::ShoppingItemType;
using ToolTypes::SkillType;
using ToolTypes::SoundType;
using ToolTypes::TankType;
using ToolTypes::TweenEffectTypeButton;
}  // namespace hc
