// A scene marks the hero's spot; the build the configuration selects stands there, and what the scene
// authored against the spot follows the hero.
#include <gtest/gtest.h>

#include "core/district_streaming.h"
#include "hero/player_ctrl.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

class HeroBornTest : public ::testing::TestWithParam<bool> {};

TEST_P(HeroBornTest, TheConfiguredHeroTakesTheSpotAndTheSceneFollowsIt) {
  Scenario s({.scene = std::string(HEROCITY_TEST_SOURCE_DIR) + "/hero/scenes/HeroBornScene.json", .isHulk = GetParam()});
  ASSERT_TRUE(s.loaded()) << s.error();
  s.Step(0.1f);
  std::vector<PlayerCtrl*> heroes = s.world().FindObjectsOfType<PlayerCtrl>();
  ASSERT_EQ(heroes.size(), 1u);
  SceneObject& hero = heroes[0]->object();
  EXPECT_EQ(hero.name().rfind(GetParam() ? "HeroHulk" : "HeroIron", 0), 0u) << hero.name();
  EXPECT_NEAR(hero.position().x, 3, 0.01f);
  EXPECT_NEAR(hero.position().z, 4, 0.01f);
  EXPECT_EQ(s.world().FindByName("Player"), nullptr) << "the marker stays behind";
  auto* stream = s.world().FindByName("Districts")->GetBehaviour<DistrictStreaming>();
  EXPECT_EQ(stream->player.get(), &hero);
}

INSTANTIATE_TEST_SUITE_P(BothHeroes, HeroBornTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Melee" : "Gun"); });

}  // namespace
}  // namespace hc::test
