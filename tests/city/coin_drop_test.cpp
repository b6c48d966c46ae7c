// A wrecked traffic car spills the configuration's coin on the street beneath it; the hero runs over and
// collects it, and the game counts the pickup.
#include <gtest/gtest.h>

#include "city/car_hull.h"
#include "city/coin_pickup.h"
#include "core/feature_tally.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

TEST(CoinDrop, AWreckedCarSpillsACoinOnTheStreetThatTheHeroCollects) {
  Scenario s({.scene = kStreet, .isHulk = true});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_TRUE(hero);
  SceneObject* car = s.Spawn("TrafficCar_Sedan_Red", {0, 0.5f, 14});
  ASSERT_TRUE(car);
  s.Step(0.6f);
  ASSERT_TRUE(s.world().FindObjectsOfType<CoinPickup>().empty()) << "no coin before the wreck";
  CarHull* hull = car->GetBehaviourInChildren<CarHull>();
  ASSERT_TRUE(hull);
  // Lifted off the street when it is wrecked (the black hole holds cars up): the coin still lands below.
  car->SetPosition({0, 6, 14});
  hull->Damage(hull->defcultHP);
  s.Frame();
  auto coins = s.world().FindObjectsOfType<CoinPickup>();
  ASSERT_EQ(coins.size(), 1u) << "the wreck spills one coin";
  const Vec3 coin = coins[0]->object().position();
  EXPECT_NEAR(coin.x, 0, 0.01f);
  EXPECT_NEAR(coin.z, 14, 0.01f);
  EXPECT_NEAR(coin.y, CarHull::kCoinHeight, 0.05f) << "on the street, where the hero can reach it";

  const int before = s.vars().playerConfig.coin;
  s.HoldStick({0, 1});
  const bool paid = s.StepUntil([&] { return s.vars().playerConfig.coin > before; }, 3);
  s.ReleaseStick();
  ASSERT_TRUE(paid) << "the hero ran over the coin and was never paid";
  EXPECT_GE(s.vars().playerConfig.coin - before, 60);
  EXPECT_LE(s.vars().playerConfig.coin - before, 120);
  EXPECT_EQ(s.world().Service<FeatureTally>().count("coinPickedUp"), 1);
  s.Step(0.5f);
  EXPECT_TRUE(s.world().FindObjectsOfType<CoinPickup>().empty()) << "the coin is gone once it paid";
}

}  // namespace
}  // namespace hc::test
