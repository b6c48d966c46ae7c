#pragma once
// A small configuration for tests of the game rules: four skins, the required skills and achievements,
// experience thresholds 10, 20, 30 and crime thresholds 10, 20, 30.
#include "core/manager_vars.h"
#include "platform/world.h"

namespace hc::test {

inline ManagerVars SmallConfig() {
  ManagerVars v;
  for (int i = 0; i < 4; ++i) v.playerConfig.skinInfos.push_back(SkinInfo{"皮肤" + std::to_string(i), i != 0});
  for (int i = 0; i < 5; ++i) v.playerConfig.skillInfos_Iron.push_back(SkillInfo{SkillType::EnergyBall, i != 0});
  for (int i = 0; i < 4; ++i) v.playerConfig.skillInfos_Hulk.push_back(SkillInfo{SkillType::GroundSmash, true});
  v.playerConfig.skillBase_Iron.push_back({});
  v.playerConfig.skillBase_Hulk.push_back({});
  for (int i = 0; i < 3; ++i) v.achievementInfos.push_back(AchievementInfo{"成就" + std::to_string(i)});
  v.playerConfig.playerLvUpNeed = {10, 20, 30};
  v.playerConfig.PlayerCrimeValueLvUp = {10, 20, 30};
  v.playerConfig.defcultHP = 100;
  v.playerConfig.HP = 100;
  return v;
}

// Installs the small configuration as the shared one and gives each test a fresh running world.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ManagerVars::ReplaceShared(SmallConfig()); }
  ManagerVars& vars() { return ManagerVars::GetManagerVars(); }
  World world;
};

}  // namespace hc::test
