// The city's streets carry the hero: walking or standing on a road it stays at street level, frame after
// frame, as on the plaza and the sidewalks.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/scenario.h"

namespace hc::test {
namespace {

TEST(StreetGround, TheMeleeHeroWalksAlongARoadAtStreetLevel) {
  Scenario s({.scene = "GameScene", .isHulk = true, .frameSeconds = 1.0f / 30});
  ASSERT_TRUE(s.loaded()) << s.error();
  // On the street along the plaza's west side, just past a crossing, where the melee hero was seen to sink.
  SceneObject* hero = s.SpawnHero({-97, 1.1f, 10});
  ASSERT_TRUE(hero);
  s.Step(0.5f);
  const float street = 1.0f;  // the hero's spot stands a body's half-height above the road's top
  float lowest = hero->position().y;
  auto watch = [&](float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 30) {
      s.Frame();
      lowest = std::min(lowest, hero->position().y);
    }
  };
  watch(1);
  s.HoldStick({0, 1});
  watch(2);
  s.ReleaseStick();
  watch(0.5f);
  EXPECT_NEAR(hero->position().y, street, 0.05f);
  EXPECT_GT(lowest, street - 0.05f) << "the hero sank into the road";
}

}  // namespace
}  // namespace hc::test
