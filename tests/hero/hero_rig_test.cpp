/*
 * Checks what rigging adds to a hero model and when rigging is refused. One suite runs for each
 * entry of kHeroKinds: it compares the stored template with a fresh rigging of the same model,
 * then inspects the shared template's parts, slot positions and skill references. Two plain tests
 * hand HeroRig::Apply small heroes built in a staging world and expect an error with no child
 * added. Each test sets up a Scenario before it reads the configuration or templates.
 */
#include <gtest/gtest.h>

#include "core/manager_vars.h"
#include "hero/hero_kinds.h"
#include "hero/hero_rig.h"
#include "hero/player_ctrl.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigidbody.h"
#include "skills/skill_controller.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

class HeroRigTest : public ::testing::TestWithParam<HeroKind> {
 protected:
  // The Scenario is gone when SetUp returns, so the tests use only what outlives it: the shared
  // templates and the ManagerVars configuration.
  void SetUp() override { Scenario warm({});  /* authored configuration and templates */ }
};

// The game loads checked-in templates; a model or resource change that was not re-rigged shows here.
TEST_P(HeroRigTest, CheckedInTemplateIsTheRigOfItsModel) {
  const HeroKind kind = GetParam();
  auto rigged = HeroRig::RigModelFile(HeroModelPath(kind), ManagerVars::GetManagerVars().res, kind.isHulk);
  ASSERT_TRUE(rigged);
  EXPECT_EQ(*rigged, ReadJsonFile(HeroTemplatePath(kind))) << "run build/hero_rig and check in content/templates";
}

// Looks at the shared template itself, not a spawned hero, so the wired references can be compared
// by pointer with nodes of the same tree.
TEST_P(HeroRigTest, TemplateCarriesMoverBodyAndWiredSlots) {
  const HeroKind kind = GetParam();
  SceneObject* hero = Templates::Shared().Find(kind.templateName);
  ASSERT_TRUE(hero);
  auto* mover = hero->GetBehaviour<CharacterController>();
  ASSERT_TRUE(mover);
  EXPECT_FLOAT_EQ(mover->radius, 0.5f);
  EXPECT_FLOAT_EQ(mover->height, 2);
  EXPECT_FLOAT_EQ(mover->center.y, 0.02f);
  auto* body = hero->GetBehaviour<Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_FLOAT_EQ(body->mass, 2);
  EXPECT_TRUE(hero->GetBehaviour<PlayerCtrl>());

  // The skill controller is on the model's root node, the hero's first child.
  auto* skills = hero->GetChild(0)->GetBehaviour<SkillController>();
  ASSERT_TRUE(skills);
  struct Slot {
    const char* name;
    Vec3 position;
  } slots[] = {
      {"player_2017", {-0.217f, 0.594f, 0.517f}},        {"rocketTurnPos", {-0.08537019f, 1.51f, -0.522602f}},
      {"onGiftSuperPower", {-0.01613403f, 1.29f, 0.004550933f}}, {"yuanQiDan", {-0.01402924f, 2.402f, 0.4998016f}},
      {"beamSpawn", {0.065f, 0.652f, 1.121f}},            {"FX_GroundCrack_Blast_01", {0, 0, 0}},
      {"FX_GroundCrack", {0, 0, 0}},                      {"Camerarole", {-0.11f, 1.64f, 1.24f}},
      {"wingman", {0.00441885f, 1.5f, -0.8702202f}},
  };
  // Positions are local, so they hold only while each slot is a direct child of the hero; the
  // parent is checked for that reason.
  for (const Slot& s : slots) {
    SceneObject* placed = hero->Find(s.name);
    ASSERT_TRUE(placed) << s.name;
    EXPECT_EQ(placed->parent(), hero) << s.name;
    EXPECT_NEAR(glm::distance(placed->localPosition(), s.position), 0, 1e-4f) << s.name;
  }
  EXPECT_NEAR(hero->Find("beamSpawn")->localScale().x, 1.5f, 1e-5f);
  EXPECT_NEAR(hero->Find("Camerarole")->localEulerAngles().x, 22.209f, 1e-3f);

  // Rocket positions may come in any order, whereas the wingman lists below must match the
  // children index by index.
  const auto& rockets = skills->rocketInfo.rocketMovePosList;
  ASSERT_EQ(rockets.size(), hero->Find("rocketTurnPos")->childCount());
  for (const auto& r : rockets) EXPECT_EQ(r.get()->parent(), hero->Find("rocketTurnPos"));
  EXPECT_EQ(skills->giftSkillInfo[0].skillObject.get(), hero->Find("onGiftSuperPower"));
  EXPECT_EQ(skills->giftSkillInfo[1].skillInitTrans.get(), hero->Find("yuanQiDan"));
  EXPECT_EQ(skills->giftSkillInfo[4].skillObject.get(), hero->Find("beamSpawn"));
  SceneObject* wing = hero->Find("wingman");
  // Equal sizes are asserted first because the loop indexes the slots by child number.
  ASSERT_EQ(skills->wingmanSquadron.wingmanSlots.size(), wing->childCount());
  for (size_t i = 0; i < wing->childCount(); ++i) {
    EXPECT_EQ(skills->wingmanSquadron.robotMovePosList[i].get(), wing->GetChild(i));
    EXPECT_EQ(skills->wingmanSquadron.wingmanSlots[i].wingmanSlot.get(), wing->GetChild(i));
  }
}

// The template name becomes part of the test name, so it must be unique and limited to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothHeroes, HeroRigTest, ::testing::ValuesIn(kHeroKinds),
                         [](const auto& info) { return std::string(info.param.templateName); });

// The check has to come before any change: afterwards the hero still has its single child and no
// CharacterController.
TEST(HeroRig, AModelWithoutSkillControllerIsRefusedUntouched) {
  Scenario warm({});
  World staging(WorldOptions{1, true});
  SceneObject* hero = staging.CreateObject("Bare");
  staging.CreateObject("T-Pose", hero);
  LogCapture logs;
  EXPECT_FALSE(HeroRig::Apply(*hero, ManagerVars::GetManagerVars().res, true));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, HeroRig::kNoSkillCtrl));
  EXPECT_EQ(hero->childCount(), 1u);
  EXPECT_FALSE(hero->GetBehaviour<CharacterController>());
}

TEST(HeroRig, AConfigurationWithoutAResourceTemplateNamesTheField) {
  Scenario warm({});
  World staging(WorldOptions{1, true});
  SceneObject* hero = staging.CreateObject("Hero");
  auto* skills = staging.CreateObject("T-Pose", hero)->AddBehaviour<SkillController>();
  // Makes room for the gift skill entries that rigging wires, such as 0, 1 and 4.
  skills->giftSkillInfo.resize(8);
  Res res = ManagerVars::GetManagerVars().res;
  // Blanked in a local copy, which keeps the shared configuration whole for other tests.
  res.wingman_Trans = ObjectRef();
  LogCapture logs;
  EXPECT_FALSE(HeroRig::Apply(*hero, res, false));
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "res.wingman_Trans"));
  EXPECT_EQ(hero->childCount(), 1u);
}

}  // namespace
}  // namespace hc::test
