// The real hero in the test arena: it walks the street with the stick, and the soldiers the crime level
// sends reach it and shoot it.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace hc::test {
namespace {

class ArenaHero : public ::testing::TestWithParam<bool> {};

TEST_P(ArenaHero, WalksUpTheStreetFromItsSpot) {
  Scenario s({.scene = "ArenaScene", .isHulk = GetParam()});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0));
  ASSERT_TRUE(hero);
  s.Step(0.5f);
  const Vec3 start = hero->position();
  s.HoldStick({0, 1});
  s.Step(0.8f);
  s.ReleaseStick();
  s.Step(0.2f);
  EXPECT_NEAR(hero->position().z - start.z, 20, 2);
  EXPECT_NEAR(hero->position().y, start.y, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(BothHeroes, ArenaHero, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Melee" : "Gun"); });

TEST(ArenaHero, SoldiersOfCrimeLevelOneComeAndShootTheHero) {
  Scenario s({.scene = "ArenaScene", .isHulk = true});
  SceneObject* hero = s.SpawnHero(s.world().FindByName("HeroSpawn")->position() + Vec3(0, 1.1f, 0));
  ASSERT_TRUE(hero);
  s.Step(1);
  EXPECT_EQ(s.EnemiesAlive(), 0) << "crime level 0 sends nobody";
  const int full = s.HeroHP();
  s.RaiseCrimeTo(1);
  ASSERT_TRUE(s.StepUntil([&] { return s.HeroHP() < full; }, 25)) << "nobody shot the hero";
  EXPECT_GT(s.EnemiesAlive(), 0);
  // The hero's hit points fall by the soldiers' shots, one point each.
  const int hit = s.HeroHP();
  s.Step(3);
  EXPECT_LT(s.HeroHP(), hit);
  EXPECT_GT(s.HeroHP(), 0);
}

}  // namespace
}  // namespace hc::test
