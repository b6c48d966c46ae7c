// What a player's coins and days bring, on the shipped screens: the day's sign-in claimed from the menu,
// a hero bought in the hero choice, the crime level cleared from the HUD.
#include <gtest/gtest.h>

#include <string>

#include "city/target_marker.h"
#include "core/feature_tally.h"
#include "enemies/damageable.h"
#include "platform/scene_object.h"
#include "support/scenario.h"
#include "ui/scene_loader.h"

namespace hc::test {
namespace {

bool Shown(Scenario& s, const std::string& path) { return s.world().FindByName(path) != nullptr; }

// The crime level's hunters standing: soldiers, armoured cars, helicopters and tanks.
int Fighters(Scenario& s) {
  using ToolTypes::EnemyKind;
  int n = 0;
  for (TargetMarker* tag : s.world().FindObjectsOfType<TargetMarker>())
    if ((tag->enemyType == EnemyKind::Soldier || tag->enemyType == EnemyKind::ArmoredCar ||
         tag->enemyType == EnemyKind::Helicopter || tag->enemyType == EnemyKind::Tank) &&
        tag->object().activeInHierarchy() && !tag->object().pendingDestroy())
      if (Damageable* body = tag->object().GetBehaviourInChildren<Damageable>(); body && body->GetHP() > 0) ++n;
  return n;
}

// The menu on a new player's first day.
struct Menu {
  Menu() : s({.scene = "ManueScene", .frameSeconds = 1.0f / 30, .addControls = false}) {
    s.world().clock().Fix({2025, 3, 5, 10, 0, 0});
    s.Step(0.5f);
  }
  Scenario s;
};

TEST(PurseScenario, TheDaysSignInIsClaimedFromTheMenu) {
  Menu m;
  Scenario& s = m.s;
  ASSERT_TRUE(Shown(s, "Canvas/SignPanel"));
  const int coins = s.vars().playerConfig.coin;
  s.Tap("Canvas/SignPanel/GetBtn");
  s.Step(0.5f);
  EXPECT_EQ(s.vars().playerConfig.coin, coins + 200);  // the first day's reward
  EXPECT_TRUE(s.vars().signConfig.isSign);
  EXPECT_EQ(s.world().Service<FeatureTally>().count("signIn"), 1);
  s.Tap("Canvas/SignPanel/GetBtn");  // one claim a day
  s.Step(0.5f);
  EXPECT_EQ(s.vars().playerConfig.coin, coins + 200);
  s.Tap("Canvas/SignPanel/CloseBtn");
  s.Step(0.5f);
  EXPECT_FALSE(Shown(s, "Canvas/SignPanel"));
}

TEST(PurseScenario, AHeroIsBoughtWithCoinsAndTheGameStartsWithIt) {
  Menu m;
  Scenario& s = m.s;
  s.Tap("Canvas/SignPanel/CloseBtn");
  s.Step(0.5f);
  s.vars().playerConfig.coin = 3500;
  const int price = s.vars().playerConfig.skinInfos[1].coinPay;
  ASSERT_LE(price, 3500);
  ASSERT_TRUE(s.vars().playerConfig.skinInfos[1].isLock);
  s.Tap("Canvas/MainPanel/GtaBtn");
  s.Step(0.5f);
  ASSERT_TRUE(Shown(s, "Canvas/ChooseRolePanel"));
  s.Tap("Canvas/ChooseRolePanel/ChooseRoleBord/RoleGroup/Role1");
  s.Step(0.3f);
  EXPECT_FALSE(Shown(s, "Canvas/ChooseRolePanel/PlayBtn"));  // not owned: buy it or use it for a video
  s.Tap("Canvas/ChooseRolePanel/NoHave/Buy");
  s.Step(0.3f);
  EXPECT_EQ(s.vars().playerConfig.coin, 3500 - price);
  EXPECT_FALSE(s.vars().playerConfig.skinInfos[1].isLock);
  EXPECT_EQ(s.vars().playerConfig.nowUseMarital, s.vars().playerConfig.skinInfos[1].spriteMaritalTexture);
  EXPECT_EQ(s.world().Service<FeatureTally>().count("heroBought"), 1);
  ASSERT_TRUE(s.StepUntil([&] { return s.world().activeSceneName() == "GameScene"; }, 10));
}

TEST(PurseScenario, ClearingTheCrimeLevelCostsAThousandAndBringsTheHuntersDown) {
  Scenario s({.scene = "GameScene", .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  s.Step(1);  // the spawner starts the game at crime level 0 after half a second
  s.RaiseCrimeTo(2);
  ASSERT_TRUE(s.StepUntil([&] { return Fighters(s) >= 2; }, 30)) << "the city sends nobody";
  s.Step(0.2f);
  ASSERT_TRUE(Shown(s, "GameUI/Canvas/MainPanel/ClearCrimeGroup/ClearCrimeBtn"));
  // Short of the price, the button takes nothing.
  s.vars().playerConfig.coin = 900;
  s.Tap("GameUI/Canvas/MainPanel/ClearCrimeGroup/ClearCrimeBtn");
  s.Step(0.2f);
  EXPECT_EQ(s.vars().playerConfig.PlayerCrimeLv, 2);
  EXPECT_EQ(s.vars().playerConfig.coin, 900);
  s.vars().playerConfig.coin = 1500;
  s.Tap("GameUI/Canvas/MainPanel/ClearCrimeGroup/ClearCrimeBtn");
  s.Step(0.2f);
  EXPECT_EQ(s.vars().playerConfig.PlayerCrimeLv, 0);
  EXPECT_EQ(s.vars().playerConfig.coin, 500);
  EXPECT_EQ(s.world().Service<FeatureTally>().count("clearCrime"), 1);
  EXPECT_FALSE(Shown(s, "GameUI/Canvas/MainPanel/ClearCrimeGroup"));
  s.Step(1);
  EXPECT_EQ(Fighters(s), 0) << "the hunters still stand";
  EXPECT_GT(s.Kills(), 0);
}

}  // namespace
}  // namespace hc::test
