// The city's edge: fields go on past the last street, and the hero who walks out of town stops at the edge
// of the playable square instead of walking into nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "city_fixture.h"
#include "platform/physics/physics.h"

namespace hc::test {
namespace {

TEST(CityEdge, GroundGoesOnPastTheLastStreetToTheHorizon) {
  Scenario s({.scene = CityFile(SmallCity(), "EdgeCity"), .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  s.Frame();
  const float half = SmallCity().blocks * SmallCity().blockPitch / 2;
  auto& physics = s.world().Service<Physics>();
  // Straight down, just inside the walls and far out past them, on every side.
  for (float d : {half + 6, half + 400, half + 1500})
    for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
      const Vec3 from{dir.x * d, 50, dir.y * d};
      auto hit = physics.Raycast(from, {0, -1, 0}, 100, LayerMask(1) << 7);
      ASSERT_TRUE(hit.has_value()) << "no ground at " << from.x << ", " << from.z;
      EXPECT_NEAR(hit->point.y, 0, 0.05f);
    }
}

TEST(CityEdge, TheHeroWalkingOutOfTownStopsAtTheEdge) {
  for (bool hulk : {true, false}) {
    SCOPED_TRACE(hulk ? "melee hero" : "flying hero");
    Scenario s({.scene = CityFile(SmallCity(), "EdgeCity"), .isHulk = hulk, .frameSeconds = 1.0f / 30});
    ASSERT_TRUE(s.loaded()) << s.error();
    const float half = SmallCity().blocks * SmallCity().blockPitch / 2;
    SceneObject* hero = s.SpawnHero({0, 0, half - 20});
    ASSERT_NE(hero, nullptr);
    s.Frame();
    s.HoldStick({0, 1});
    s.Step(12);
    const Vec3 at = hero->position();
    EXPECT_GT(at.z, half) << "the hero never reached the edge";
    EXPECT_LT(at.z, half + 12) << "the hero walked out of the playable square";
    EXPECT_GT(at.y, -1) << "the hero fell through the ground";
  }
}

}  // namespace
}  // namespace hc::test
