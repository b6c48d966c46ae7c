#include <gtest/gtest.h>

#include "platform/content.h"
#include "skills/wingman_ctrl.h"
#include "skills/fleet_wingman_ctrl.h"
#include "skills/wingman_fleet.h"
#include "skills/homing_rocket.h"
#include "special_fixture.h"

namespace hc::test {
namespace {

using E = ToolTypes::EnemyKind;

class WingmenTest : public SpecialSkillsTest {
 protected:
  WingmanCtrl* Wingman(size_t i) {
    if (i >= wingmen().size() || !wingmen()[i]) return nullptr;
    return wingmen()[i]->GetBehaviour<WingmanCtrl>();
  }
  size_t Slots() const { return skills->wingmanSquadron.wingmanSlots.size(); }
};

TEST_F(WingmenTest, TheRobotFillsTheSlotsThenReplacesTheDeadOneAPassAndTheyFollowTheHero) {
  ASSERT_GE(Slots(), 2u);
  // The rocket was selected on the passes so far: the first robot pass fills every slot.
  Select(SpecialSkillType::Robot);
  s->Step(1.1f);
  ASSERT_EQ(wingmen().size(), Slots());
  WingmanCtrl* first = Wingman(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->object().tag(), "LiaoJi");
  EXPECT_EQ(first->object().parent(), nullptr) << "detached from the birth point";
  EXPECT_GE(first->shotIndex, 0);
  EXPECT_LT(first->shotIndex, 10);
  EXPECT_TRUE(s->logs().ContainsLine("sdada"));
  EXPECT_EQ(FreeSlots(), 0u);

  // Two die at once: after a robot pass, the making goes one wingman at a time.
  Wingman(0)->BeAttack(30);
  Wingman(0)->BeAttack(30);
  ASSERT_EQ(FreeSlots(), 2u);
  ASSERT_TRUE(s->StepUntil([&] { return FreeSlots() == 1; }, 1.1f));
  EXPECT_EQ(wingmen().size(), Slots() - 1) << "one wingman a pass";
  s->Step(0.5f);
  EXPECT_EQ(FreeSlots(), 1u);
  ASSERT_TRUE(s->StepUntil([&] { return FreeSlots() == 0; }, 2.1f));
  s->Step(3);
  EXPECT_EQ(wingmen().size(), Slots()) << "no wingman beyond the slots";

  // No enemies spawned: each follows its slot beside the hero, wherever it walks.
  s->HoldStick({0, 1});
  s->Step(2);
  s->ReleaseStick();
  s->Step(1.5f);
  for (size_t i = 0; i < wingmen().size(); ++i) {
    WingmanCtrl* w = Wingman(i);
    ASSERT_TRUE(w);
    EXPECT_LT(Distance(w->object().position(), w->transClose->position()), 0.5f) << "wingman " << i;
  }
}

TEST_F(WingmenTest, AWingmanTakesTheHerosHitAndLeavesTheRegistryWhenItDies) {
  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return wingmen().size() >= 2; }, 5));
  const int hp = s->HeroHP();
  ObjectRef firstRef = wingmen()[0];
  WingmanCtrl* first = Wingman(0);
  gm().HPChange(25);
  EXPECT_EQ(s->HeroHP(), hp) << "the hero is shielded";
  EXPECT_EQ(first->blood, 29) << "the first wingman loses one point";
  EXPECT_EQ(Wingman(1)->blood, 30);

  ObjectRef slot = first->transClose;
  first->BeAttack(29);
  EXPECT_TRUE(std::find(wingmen().begin(), wingmen().end(), firstRef) == wingmen().end()) << "dead: out of the registry";
  EXPECT_EQ(FreeSlots(), 1u) << "its slot is free again";
  first->BeAttack(100);  // a falling wingman takes no more blows
  EXPECT_EQ(FreeSlots(), 1u);
  s->Step(1.1f);
  EXPECT_FALSE(firstRef) << "gone 1 s after its death";

  const int hpBefore = s->HeroHP();
  gm().HPChange(3);
  EXPECT_EQ(s->HeroHP(), hpBefore) << "the next wingman shields the hero now";
  EXPECT_TRUE(s->StepUntil([&] { return FreeSlots() == 0 && wingmen().size() == Slots(); }, 4)) << "the slot is refilled";
}

TEST_F(WingmenTest, SwitchingBetweenRocketAndRobot) {
  // Rocket selected for a pass: the next robot pass fills every free slot at once.
  s->Step(1.5f);
  EXPECT_EQ(skills->waitTime, 1);
  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return !wingmen().empty(); }, 1.1f));
  EXPECT_EQ(wingmen().size(), Slots()) << "all slots at once";
  EXPECT_EQ(skills->waitTime, 5);

  // Robot to rocket: every live wingman is dismissed with 100 damage on the next pass.
  std::vector<ObjectRef> made = wingmen();
  Select(SpecialSkillType::Rocket);
  ASSERT_TRUE(s->StepUntil([&] { return wingmen().empty(); }, 1.1f));
  EXPECT_EQ(FreeSlots(), Slots());
  s->Step(1.1f);
  for (const ObjectRef& w : made) EXPECT_FALSE(w);
  const int hp = s->HeroHP();
  gm().HPChange(2);
  EXPECT_EQ(s->HeroHP(), hp - 2) << "no wingman left to shield the hero";
}

TEST_F(WingmenTest, WingmenFlyAtASpawnedEnemyAndShootIt) {
  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return wingmen().size() >= 1; }, 2));
  // A soldier of the spawner's list, near the hero.
  SceneObject* soldier = Target(E::Soldier, Around(6, 6));
  gm().outPos = {};
  auto* spawner = world().FindByName("BornEnemySystem")->GetBehaviour<EnemySpawner>();
  spawner->enemysInfo.normalEnemyList.push_back(soldier->handle());
  ASSERT_TRUE(s->StepUntil([&] { return Wingman(0) && Wingman(0)->targetObject.get() == soldier; }, 2))
      << "a wingman picks the soldier";
  EXPECT_TRUE(s->StepUntil([&] { return soldier->GetBehaviour<DamageTally>()->hits >= 2; }, 5))
      << "and its shots hurt it";
  EXPECT_TRUE(s->StepUntil([&] { return Distance(Wingman(0)->object().position(), soldier->position()) <= 5.5f; }, 2))
      << "flying up to it";
}

TEST_F(WingmenTest, RocketsAndWingmenKeepWorkingAcrossASkillLevelChange) {
  SceneObject* tank = Target(E::Tank, Around(0, 20));
  ASSERT_TRUE(s->StepUntil([&] { return !world().FindObjectsOfType<HomingRocket>().empty(); }, 1.1f));

  // The hero levels up and a skill is raised, as the level-up panel does.
  PlayerConfig& p = s->vars().playerConfig;
  gm().ExpChange(p.playerLvUpNeed.at(static_cast<size_t>(p.PlayerLevel)));
  for (SkillInfo& skill : p.skillInfos_Iron) skill.level += 1;
  s->Step(1);
  s->Frame();
  world().Destroy(tank);
  s->Step(11);
  ASSERT_TRUE(world().FindObjectsOfType<HomingRocket>().empty());
  Target(E::ArmoredCar, Around(0, 20));
  EXPECT_TRUE(s->StepUntil([&] { return !world().FindObjectsOfType<HomingRocket>().empty(); }, 1.1f)) << "salvos go on";

  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return wingmen().size() == Slots(); }, 1.1f));
  for (SkillInfo& skill : p.skillInfos_Iron) skill.level += 1;
  Wingman(0)->BeAttack(30);
  EXPECT_TRUE(s->StepUntil([&] { return wingmen().size() == Slots(); }, 3)) << "and the wingmen are refilled";
}

TEST_F(WingmenTest, ASlotWithoutTransformIsPassedOverAndReportedOnce) {
  ASSERT_GE(Slots(), 2u);
  skills->wingmanSquadron.wingmanSlots[0].wingmanSlot = {};
  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return !wingmen().empty(); }, 1.1f));
  EXPECT_FALSE(skills->wingmanSquadron.wingmanSlots[0].isInit) << "not taken by nobody";
  EXPECT_TRUE(skills->wingmanSquadron.wingmanSlots[1].isInit) << "the wingman went to the next slot";
  s->Step(4);
  EXPECT_EQ(wingmen().size(), Slots() - 1);
  EXPECT_EQ(s->logs().CountContaining("liaoJiTran"), 1u);

  // A controller without a wingman template makes none and says which field.
  skills->wingmanSquadron.robot.clear();
  Wingman(0)->BeAttack(100);
  s->Step(3);
  EXPECT_EQ(wingmen().size(), Slots() - 2);
  EXPECT_EQ(s->logs().CountContaining("rebortClass.rebort["), 1u);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// The stand-alone fleet nobody in the game starts: made from a script, its wingman joins the registry,
// shields the hero like the escort's and frees the fleet's own slot when it dies.
TEST_F(WingmenTest, TheStandAloneFleetMakesItsOwnWingmenIntoItsOwnSlots) {
  // The hero's own escort stays out of it: the robot is selected (nothing is dismissed) but it has no template.
  skills->wingmanSquadron.robot.clear();
  Select(SpecialSkillType::Robot);
  SceneObject* fleetObject = world().CreateObject("Fleet");
  SceneObject* slot = world().CreateObject("FleetSlot", fleetObject);
  slot->SetLocalPosition({2, 1, 0});
  auto* fleet = fleetObject->AddBehaviour<WingmanFleet>([&](WingmanFleet& f) {
    f.planeList = {Templates::Shared().Find("Wingman")->handle()};
    f.fireList = skills->wingmanSquadron.fireList;
    f.wingmanSlots.resize(1);
    f.wingmanSlots[0].wingmanSlot = slot->handle();
  });
  s->Frame();
  fleet->InitPlane(0);
  ASSERT_EQ(wingmen().size(), 1u);
  auto* w = wingmen()[0]->GetBehaviour<FleetWingmanCtrl>();
  ASSERT_TRUE(w);
  EXPECT_TRUE(fleet->wingmanSlots[0].isInit);
  fleet->InitPlane(0);
  EXPECT_EQ(wingmen().size(), 1u) << "its only slot is taken";
  s->Step(1);
  EXPECT_LT(Distance(w->object().position(), slot->position()), 0.5f) << "it keeps to its slot";
  gm().HPChange(5);
  EXPECT_EQ(w->blood, 29);
  w->BeAttack(29);
  EXPECT_FALSE(fleet->wingmanSlots[0].isInit) << "its death frees the fleet's slot";
  EXPECT_TRUE(wingmen().empty());
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// The hero switched off in the middle of a making pass (its loops end in their waits) and on again: the
// loops start over, and the pass that was cut short does not block the making for good.
TEST_F(WingmenTest, TheLoopsComeBackWhenTheHeroIsSwitchedOnAgain) {
  Select(SpecialSkillType::Robot);
  ASSERT_TRUE(s->StepUntil([&] { return wingmen().size() == Slots(); }, 1.1f));
  s->Step(1.2f);
  Wingman(0)->BeAttack(30);
  ASSERT_TRUE(s->StepUntil([&] { return skills->initPlane; }, 1.1f)) << "a making pass holds the guard";
  hero->SetActive(false);
  s->Step(0.5f);
  hero->SetActive(true);
  EXPECT_TRUE(s->StepUntil([&] { return FreeSlots() == 0; }, 2.5f)) << "the making goes on";

  Select(SpecialSkillType::Rocket);
  SceneObject* tank = Target(ToolTypes::EnemyKind::Tank, Around(0, 20));
  ASSERT_TRUE(s->StepUntil([&] { return !world().FindObjectsOfType<HomingRocket>().empty(); }, 1.1f));
  hero->SetActive(false);
  s->Step(1);
  hero->SetActive(true);
  s->Step(11);  // every rocket of before is gone
  gm().outPos = tank->handle();
  EXPECT_TRUE(s->StepUntil([&] { return !world().FindObjectsOfType<HomingRocket>().empty(); }, 1.1f))
      << "and so do the salvos";
}

}  // namespace
}  // namespace hc::test
