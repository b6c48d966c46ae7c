/*
 * Runs CheckHeroContent over the shared templates and two scenes, which must pass, and over small
 * broken objects, which must be refused. Scene and broken JSON go through BuildObjects into a
 * separate staging World, and the resulting roots are handed to the check with the file name it
 * should report. The Scenario built first in each test is not read again; it is there for the
 * setup its construction does.
 */
#include <gtest/gtest.h>

#include "hero/hero_content_check.h"
#include "platform/content.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

TEST(HeroContent, TheShippedTemplatesAndScenesPass) {
  Scenario warm({});
  std::vector<SceneObject*> templates(Templates::Shared().world().roots());
  EXPECT_NO_THROW(CheckHeroContent(templates, "templates"));
  for (const char* scene : {"ArenaScene", "GameScene"}) {
    World staged(WorldOptions{1, true});
    std::string file = ContentRoot() + "/scenes/" + scene + ".json";
    auto roots = BuildObjects(ReadJsonFile(file), file, staged);
    EXPECT_NO_THROW(CheckHeroContent(roots, file)) << scene;
  }
}

struct BrokenCase {
  const char* name;
  const char* json;
  const char* message;
};

class BrokenHeroContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenHeroContent, IsRefusedNamingFileAndObject) {
  Scenario warm({});
  World staged(WorldOptions{1, true});
  auto roots = BuildObjects(Json::parse(GetParam().json), "broken.json", staged);
  try {
    CheckHeroContent(roots, "broken.json");
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    // The whole text is compared, so a change in wording, file name or object path fails the case.
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The first three heroes each add what the one before lacked, so the order of the checks counts:
// NoMover has no skill controller either, yet its message must name the CharacterController. The
// case names end up in the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenHeroContent,
    ::testing::Values(
        BrokenCase{"NoMover",
                   R"({"objects": [{"name": "Hero", "behaviours": [{"type": "PlayerCtrl"}]}]})",
                   "broken.json: object \"Hero\": the hero has no CharacterController"},
        BrokenCase{"NoSkillController",
                   R"({"objects": [{"name": "Hero", "behaviours": [{"type": "PlayerCtrl"}, {"type": "CharacterController"}],
                       "children": [{"name": "T-Pose", "behaviours": [{"type": "Animator"}]}]}]})",
                   "broken.json: object \"Hero\": the hero has no PlayerSkillCtrlBase among its children"},
        BrokenCase{"NoGun",
                   R"({"objects": [{"name": "Hero", "behaviours": [{"type": "PlayerCtrl"}, {"type": "CharacterController"}],
                       "children": [{"name": "T-Pose", "behaviours": [{"type": "PlayerSkillCtrlBase"}, {"type": "Animator"}]}]}]})",
                   "broken.json: object \"Hero/T-Pose\": the skill controller has no projectileActor (gun)"},
        BrokenCase{"NoCrosshair",
                   R"({"objects": [{"name": "Canvas_Secound", "behaviours": [{"type": "SecoundUi"}]}]})",
                   "broken.json: object \"Canvas_Secound\": the targeting overlay has no child \"zhunXin\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test
