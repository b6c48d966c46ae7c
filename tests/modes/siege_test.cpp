// The siege arena ("SurvivalScene3", the menu's new game) in SIEGE_GAME: the crime level is at its top
// from the first frame, the largest force is kept alive however many fall, and the play ends only when
// the hero does; in the other modes the siege controller changes nothing.
#include <gtest/gtest.h>

#include "enemies/enemy_spawner.h"
#include "modes/siege_ctrl.h"
#include "modes/mission_rules.h"
#include "modes_fixture.h"

namespace hc::test {
namespace {

TEST(Siege, TheLargestForceIsKeptAliveUntilTheHeroFalls) {
  ModeGame g(GameType::SIEGE_GAME, 0, 0, "SurvivalScene3");
  ASSERT_TRUE(g.loaded);
  auto* spawner = g.On<EnemySpawner>("BornEnemySystem", "");
  ASSERT_TRUE(spawner && g.On<SiegeCtrl>("BornEnemySystem", ""));
  g.s.Frame();
  PlayerConfig& p = g.s.vars().playerConfig;
  EXPECT_EQ(p.PlayerCrimeLv, 5) << "at the top from the first frame";
  EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[EnemySpawner::kSoldier].enemyTypeIndex, 7);
  EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[EnemySpawner::kArmoredCar].enemyTypeIndex, 3);
  const int points = p.PlayerCrimeValue;
  g.s.Step(1);
  EXPECT_GT(p.PlayerCrimeValue, points) << "crime points pile up every frame";

  auto living = [&](const std::vector<ObjectRef>& list) {
    int n = 0;
    for (const ObjectRef& r : list)
      if (SceneObject* o = r.get(); o && StillFights(*o)) ++n;
    return n;
  };
  auto& force = spawner->enemysInfo;
  auto full = [&] { return living(force.normalEnemyList) >= 7 && living(force.armoredCarList) >= 3; };
  ASSERT_TRUE(g.s.StepUntil(full, 30)) << "soldiers " << living(force.normalEnemyList) << ", armoured cars "
                                       << living(force.armoredCarList);
  EXPECT_EQ(living(force.normalEnemyList), 7);
  EXPECT_EQ(living(force.armoredCarList), 3);
  // However many fall, the force comes back to its size.
  for (int wave = 0; wave < 2; ++wave) {
    std::vector<ObjectRef> fallen(force.normalEnemyList.begin(), force.normalEnemyList.begin() + 4);
    fallen.push_back(force.armoredCarList.front());
    for (const ObjectRef& r : fallen)
      if (SceneObject* o = r.get()) g.Hit(*o);
    g.s.Frame();
    EXPECT_LT(living(force.normalEnemyList), 7);
    EXPECT_LT(living(force.armoredCarList), 3);
    ASSERT_TRUE(g.s.StepUntil(full, 30)) << "wave " << wave;
    EXPECT_EQ(p.PlayerCrimeLv, 5);
  }
  // The play ends in game over, nothing else.
  SceneObject* over = g.Node("GameUI", "Canvas/GameOverPanel");
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->activeInHierarchy());
  EXPECT_FALSE(g.MissionPanelUp());
  g.s.gm().HPChange(100000);
  g.s.Step(0.5f);
  EXPECT_TRUE(over->activeInHierarchy());
  EXPECT_FALSE(g.MissionPanelUp());
}

// The siege chosen from the menu's mode buttons plays in the city: the same controller beside its spawner.
TEST(Siege, TheCityIsBesiegedFromTheFirstFrameToo) {
  ModeGame g(GameType::SIEGE_GAME, 0);
  ASSERT_TRUE(g.loaded);
  auto* spawner = g.On<EnemySpawner>("BornEnemySystem", "");
  ASSERT_TRUE(spawner && g.On<SiegeCtrl>("BornEnemySystem", ""));
  g.s.Frame();
  EXPECT_EQ(g.s.vars().playerConfig.PlayerCrimeLv, 5);
  EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[EnemySpawner::kSoldier].enemyTypeIndex, 7);
  EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[EnemySpawner::kArmoredCar].enemyTypeIndex, 3);
  g.s.Step(6);
  EXPECT_EQ(g.s.vars().playerConfig.PlayerCrimeLv, 5) << "still at the top after its second hold";
}

TEST(Siege, InTheOtherModesTheSiegeControllerChangesNothing) {
  for (GameType mode : {GameType::GTA_GAME, GameType::MISSION_GAME}) {
    ModeGame g(mode, 0, 0, "SurvivalScene3");
    ASSERT_TRUE(g.loaded);
    auto* spawner = g.On<EnemySpawner>("BornEnemySystem", "");
    const int authored = spawner->enemysInfo.bornEnemyInfo[4].bornE[EnemySpawner::kSoldier].enemyTypeIndex;
    g.s.Step(1);
    EXPECT_EQ(g.s.vars().playerConfig.PlayerCrimeLv, 0) << NameOf(mode);
    EXPECT_EQ(g.s.vars().playerConfig.PlayerCrimeValue, 0) << NameOf(mode);
    EXPECT_EQ(spawner->enemysInfo.bornEnemyInfo[4].bornE[EnemySpawner::kSoldier].enemyTypeIndex, authored);
  }
}

}  // namespace
}  // namespace hc::test
