// The hero walks the street with the movement joystick, as a player would steer it.
#include <gtest/gtest.h>

#include "core/save_record.h"
#include "hero/player_ctrl.h"
#include "platform/preferences.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

const std::string kStreet = std::string(HEROCITY_TEST_SOURCE_DIR) + "/support/scenes/HeroStreet.json";

struct Build {
  bool isHulk;
  size_t skillFlagsSaved;  // each build keeps its own skill layout in the save record
};

class HeroWalk : public ::testing::TestWithParam<Build> {};

size_t CountValues(const std::string& group) { return std::count(group.begin(), group.end(), '-') + 1; }

TEST_P(HeroWalk, StickSteersTheHeroAlongTheStreetAndItStopsWhenReleased) {
  Scenario s({.scene = kStreet, .isHulk = GetParam().isHulk});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_TRUE(hero);
  s.Step(0.5f);  // settle on the street
  ASSERT_EQ(s.Hero(), hero);
  EXPECT_EQ(s.HeroHP(), s.vars().playerConfig.defcultHP);
  auto* ctrl = hero->GetBehaviour<PlayerCtrl>();
  Animator* anim = ctrl->playerAnim.get();
  ASSERT_TRUE(anim);
  const Vec3 start = hero->position();

  // Straight up the street: the camera looks along +z, so the hero runs away from it at 25 units/s.
  s.HoldStick({0, 1});
  s.Step(1);
  Vec3 p = hero->position();
  EXPECT_NEAR(p.z - start.z, 25, 2.5f);
  EXPECT_NEAR(p.x, start.x, 0.1f);
  EXPECT_NEAR(p.y, start.y, 0.1f) << "walks on the street, neither sinking nor rising";
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1);
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveDir"), 0);
  EXPECT_GT(hero->forward().z, 0.99f) << "faces where it runs";

  // Half right and forward: moves right and on, and turns that way.
  s.HoldStick({0.6f, 0.6f});
  s.Step(0.5f);
  Vec3 q = hero->position();
  EXPECT_GT(q.x - p.x, 4);
  EXPECT_GT(q.z - p.z, 4);
  EXPECT_NEAR(anim->GetFloat("MoveDir"), 54, 0.5f);
  EXPECT_GT(hero->forward().x, 0.5f);

  // A building stops it: pushing right for long ends at the building's wall, not inside it.
  s.HoldStick({1, 0});
  s.Step(2);
  EXPECT_LT(hero->position().x, 9 - 0.45f);
  EXPECT_GT(hero->position().x, 6);

  s.ReleaseStick();
  s.Step(0.2f);
  Vec3 rest = hero->position();
  s.Step(1);
  EXPECT_NEAR(glm::distance(hero->position(), rest), 0, 1e-3f);
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), -2);
}

TEST_P(HeroWalk, TheSaveRecordKeepsThisBuildsSkillLayout) {
  std::string record;
  {
    Scenario s({.scene = kStreet, .isHulk = GetParam().isHulk});
    ASSERT_TRUE(s.SpawnHero({0, 1.1f, 0}));
    s.Step(0.2f);
    s.gm().SetAchive();
    record = s.world().Service<Preferences>().store().GetString("archiveSign");
  }
  std::vector<std::string> groups;
  for (size_t at = 0;;) {
    size_t next = record.find('_', at);
    groups.push_back(record.substr(at, next - at));
    if (next == std::string::npos) break;
    at = next + 1;
  }
  ASSERT_EQ(groups.size(), 5u) << record;
  EXPECT_EQ(CountValues(groups[2]), GetParam().skillFlagsSaved) << record;
}

INSTANTIATE_TEST_SUITE_P(BothHeroes, HeroWalk, ::testing::Values(Build{true, 4}, Build{false, 5}),
                         [](const auto& info) { return std::string(info.param.isHulk ? "Melee" : "Gun"); });

TEST(HeroLedge, AHeroOffALedgeFallsWithTheStickAtRest) {
  Scenario s({.scene = kStreet, .isHulk = true});
  // On the raised block behind the camera, 4 units above the street (the hero's origin is at its middle).
  SceneObject* hero = s.SpawnHero({0, 5.1f, -20});
  ASSERT_TRUE(hero);
  s.Step(0.3f);
  const float standing = hero->position().y - 4;
  EXPECT_NEAR(standing, 1, 0.15f) << "stands on the block";
  // Walk back off the block's far edge (towards -z, away from the camera's view), then let go.
  s.HoldStick({0, -1});
  ASSERT_TRUE(s.StepUntil([&] { return hero->position().z < -24.8f; }, 2));
  s.ReleaseStick();
  EXPECT_TRUE(s.StepUntil([&] { return hero->position().y < standing + 0.2f; }, 2))
      << "still hanging at y " << hero->position().y;
  s.Step(0.3f);
  EXPECT_NEAR(hero->position().y, standing, 0.1f) << "lands on the street";
}

}  // namespace
}  // namespace hc::test
