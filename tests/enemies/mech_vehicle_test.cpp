// The mech as the hero's vehicle, through the HUD as the player uses it: walk up to it, board it with the
// button it shows, walk it (its footprints crush what is underfoot), fire its gun and missiles, leave it.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/enemy_content_check.h"
#include "enemies/ground_movement.h"
#include "enemies/mech_missile.h"
#include "enemies/mech_ctrl.h"
#include "enemies/footprint.h"
#include "enemies/gun.h"
#include "enemies/soldier_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/content.h"
#include "platform/render/camera_rig.h"
#include "support/scenario.h"

namespace hc::test {
namespace {

// The scene path is built from a directory given at compile time, so the tests find their scenes
// whatever the working directory is.
const std::string kScenes = std::string(HEROCITY_TEST_SOURCE_DIR) + "/enemies/scenes/";
const std::string kHud = "GameUI/Canvas/MainPanel/";

// Shared start for the driving tests: a hero on foot in the yard with a parked mech. Googletest
// builds a new fixture for each test, so the scenario is loaded afresh and nothing a test does to
// the mech, the HUD or the logs reaches the next one.
class DrivenMech : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use hero and
    // mech without checking them for null.
    ASSERT_TRUE(s.loaded()) << s.error();
    hero = s.SpawnHero({0, 1.1f, 0});
    ASSERT_TRUE(hero);
    SceneObject* m = s.world().FindByName("Mech");
    ASSERT_TRUE(m);
    mech = m->GetBehaviour<MechCtrl>();
    s.Step(0.3f);
  }
  // HUD controls, shown or not.
  SceneObject* Hud(const std::string& name) { return s.world().FindByName("GameUI/Canvas/MainPanel")->Find(name); }
  bool Listed() {
    auto& l = s.gm().enemyList;
    return std::find(l.begin(), l.end(), mech->object().handle()) != l.end();
  }
  // Walks up to the mech until it offers itself, then boards it with the HUD's button.
  void Board() {
    // The stick stays held until it is released explicitly, so the hero keeps walking across the
    // frames StepUntil runs. ASSERT_TRUE needs a function returning void, which is why Board hands
    // nothing back and callers check the mech's state themselves.
    s.HoldStick({0, 0.3f});
    ASSERT_TRUE(s.StepUntil([&] { return s.gm().IS.get() == &mech->object(); }, 4)) << "the mech never offered itself";
    // Stopping here keeps the hero beside the mech; the short step then lets the HUD catch up
    // before the button is checked and tapped.
    s.ReleaseStick();
    s.Step(0.1f);
    ASSERT_TRUE(Hud("UpISBtn")->activeInHierarchy()) << "the board button shows by the mech";
    s.Tap(kHud + "UpISBtn");
    s.Step(0.1f);
    ASSERT_TRUE(s.gm().Isdrive());
  }
  std::vector<MechMissile*> Missiles() { return s.world().FindObjectsOfType<MechMissile>(); }

  Scenario s{{.scene = kScenes + "MechYard.json", .isHulk = false}};
  SceneObject* hero = nullptr;
  MechCtrl* mech = nullptr;
};

TEST_F(DrivenMech, TheHeroBoardsWalksItCrushesASoldierAndLeaves) {
  EXPECT_FALSE(Hud("UpISBtn")->activeInHierarchy()) << "no board button away from the mech";
  EXPECT_FALSE(Listed()) << "the hero's vehicle is never a target";
  Board();
  EXPECT_EQ(mech->object().parent(), hero) << "the hero carries the mech";
  EXPECT_TRUE(mech->driven());
  EXPECT_FALSE(Hud("UpISBtn")->activeInHierarchy());
  EXPECT_TRUE(Hud("DownISBtn")->activeInHierarchy());

  // A soldier stands in the mech's way; walking the mech over it crushes it underfoot.
  SceneObject* soldier = s.Spawn("Soldier", hero->position() + Vec3(0, -1.1f, 8));
  // It was placed 8 ahead of the hero and 1.1 lower, which cancels the height the hero was spawned
  // at and stands the soldier at ground level.
  ASSERT_TRUE(soldier);
  auto* ctrl = soldier->GetBehaviour<SoldierCtrl>();
  ObjectRef soldierRef = soldier->handle();
  const float startZ = hero->position().z;
  s.HoldStick({0, 0.2f});
  // The handle is tested first: once the soldier's object is gone, ctrl points at nothing valid
  // and must not be read. Either a destroyed soldier or one with no HP left counts as crushed.
  const bool crushed = s.StepUntil([&] { return !soldierRef || ctrl->HP <= 0; }, 6);
  EXPECT_GT(hero->position().z - startZ, 3) << "the mech walked";
  EXPECT_TRUE(crushed) << "the footprints never crushed the soldier";
  EXPECT_TRUE(s.logs().ContainsLine("~~~~~~~~")) << "the steps sound";
  EXPECT_FALSE(s.world().FindObjectsOfType<Footprint>(true).empty()) << "footprints on the ground";
  s.ReleaseStick();
  s.Step(0.2f);

  s.Tap(kHud + "DownISBtn");
  s.Step(0.1f);
  EXPECT_FALSE(s.gm().Isdrive());
  EXPECT_EQ(mech->object().parent(), nullptr) << "left where it stood";
  EXPECT_FALSE(mech->driven());
  EXPECT_FALSE(Listed());
  EXPECT_FALSE(Hud("DownISBtn")->activeInHierarchy());
  EXPECT_TRUE(Hud("UpISBtn")->activeInHierarchy()) << "the hero stands by it: it can be boarded again";
  // A parked mech stands still: its walk stops with the driver gone.
  s.HoldStick({0, 0.3f});
  // The stick now moves a hero on foot. If the mech still listened to it, its Speed parameter
  // would not be 0 below.
  s.Step(0.3f);
  s.ReleaseStick();
  EXPECT_EQ(mech->object().GetBehaviour<Animator>()->GetInteger("Speed"), 0);
}

// Aboard, the mech's walk picks the camera rig's settings; on foot the rig's own come back.
TEST_F(DrivenMech, TheMechsWalkPicksTheCameraRigsSettingsWhileTheHeroDrives) {
  // The rig gets two clearly different offsets, (0, 2, -5) of its own and (0, 6, -16) for the
  // state "Walk", so comparing the offset is enough to tell which settings are in force.
  auto* rig = s.world().FindByName("Main Camera")->AddBehaviour<CameraRig>([&](CameraRig& r) {
    r.target = hero->handle();
    r.offset = {0, 2, -5};
    r.states = {CameraRigState{.state = "Walk", .offset = {0, 6, -16}}};
  });
  Board();
  s.HoldStick({0, 0.2f});
  s.Step(0.5f);
  EXPECT_EQ(rig->activeSettings().state, "Walk") << "the walking mech frames the view";
  EXPECT_EQ(rig->activeSettings().offset, Vec3(0, 6, -16));
  s.ReleaseStick();
  // The mech is given time to stop walking before the hero leaves it, so the last check sees the
  // rig after both the walk and the ride have ended.
  s.Step(0.3f);
  s.Tap(kHud + "DownISBtn");
  s.Step(0.2f);
  EXPECT_EQ(rig->activeSettings().offset, Vec3(0, 2, -5)) << "the rig's own view again on foot";
}

TEST_F(DrivenMech, TheHudsFireAndMissileButtonsReachTheMech) {
  Board();
  Gun* gun = mech->leftShootTrans->GetChild(0)->GetBehaviour<Gun>();
  ASSERT_TRUE(gun);
  EXPECT_TRUE(gun->isPlayer) << "the driver's gun is the hero's";
  // Press holds the button down until Lift, unlike Tap, so the gun has a full second of firing to
  // be stopped from.
  s.Press(kHud + "IsFit/IsFireBtn");
  s.Step(0.1f);
  EXPECT_TRUE(s.logs().ContainsLine("IS SHOOT Start"));
  EXPECT_TRUE(mech->isShootTrue);
  EXPECT_TRUE(gun->object().activeSelf());
  s.Step(1);
  s.Lift();
  // The step is kept this short so that a gun which merely ran its bursts out would still be
  // firing and fail the checks.
  s.Step(0.05f);
  EXPECT_TRUE(s.logs().ContainsLine("IS SHOOT End"));
  EXPECT_FALSE(mech->isShootTrue) << "releasing the button stops the gun at once";
  EXPECT_FALSE(gun->object().activeSelf());
  EXPECT_FALSE(gun->firing);

  s.Tap(kHud + "IsFit/IsRocketBtn");
  s.Step(0.05f);
  // isShooting marks a launch in progress; the second tap is made while it is set and must add no
  // missiles.
  EXPECT_TRUE(mech->isShooting);
  s.Tap(kHud + "IsFit/IsRocketBtn");
  s.Step(0.05f);
  EXPECT_EQ(Missiles().size(), 2u) << "a second press during the launch does nothing";
  for (MechMissile* b : Missiles()) EXPECT_TRUE(b->isPlayer);
  ASSERT_TRUE(s.StepUntil([&] { return !mech->isShooting; }, 1));
  s.Tap(kHud + "IsFit/IsRocketBtn");
  s.Step(0.05f);
  // The first pair is still in the air and the new launch adds two more, 2 + 2 = 4. Waiting much
  // longer before this press would let the first pair disappear and spoil the count.
  EXPECT_EQ(Missiles().size(), 4u) << "the next press after the launch fires again";
}

TEST_F(DrivenMech, TheDriversMissilesHomeOnTheCrosshairsTargetAndHurtIt) {
  Board();
  auto* soldier = s.Spawn("Soldier", hero->position() + Vec3(0, -1.1f, 14))->GetBehaviour<SoldierCtrl>();
  soldier->object().GetBehaviour<GroundMovement>()->isMovePlayer = false;  // it stands where it is seen
  // Turning the camera onto the soldier puts it under the crosshair, and outPos then becomes the
  // target the missiles are expected to take.
  s.world().FindByName("Main Camera")->LookAt(soldier->object().position());
  ASSERT_TRUE(s.StepUntil([&] { return s.gm().outPos.get() == &soldier->object(); }, 1))
      << "the crosshair locks the soldier in view";
  s.Tap(kHud + "IsFit/IsRocketBtn");
  s.Step(0.05f);
  ASSERT_TRUE(mech->isShooting);
  // The targets are read only after the launch has ended, when both missiles are out and homing.
  ASSERT_TRUE(s.StepUntil([&] { return !mech->isShooting; }, 1));
  EXPECT_TRUE(s.logs().ContainsLine("侦测到目标:"));
  ASSERT_EQ(Missiles().size(), 2u);
  for (MechMissile* b : Missiles()) EXPECT_EQ(b->homingTarget.get(), &soldier->object());
  EXPECT_TRUE(s.StepUntil([&] { return soldier->HP <= 0; }, 5)) << "the missiles never reached the soldier";
}

// A footprint crushes only in the first 0.05 s after the step, and is gone 2 s after that.
TEST_F(DrivenMech, AFootprintCrushesOnlyAsItLands) {
  // The mech's own left foot effect serves as the template: the test clones it, so a print can be
  // stamped without walking the mech.
  SceneObject* print = mech->leftFootFx.get();
  ASSERT_TRUE(print);
  // The two soldiers stand 10 apart, so the print at x = 20 cannot touch the one at x = 30 until
  // it is moved there.
  auto* under = s.Spawn("Soldier", {20, 0, 0})->GetBehaviour<SoldierCtrl>();
  auto* later = s.Spawn("Soldier", {30, 0, 0})->GetBehaviour<SoldierCtrl>();
  const int full = later->HP;
  SceneObject* stamped = s.world().Clone(*print, Vec3{20, 0.05f, 0}, Quat{1, 0, 0, 0});
  stamped->SetActive(true);
  ObjectRef ref = stamped->handle();
  // 0.1 s is past the 0.05 s in which the print crushes, so whatever it does to the first soldier
  // is done before it is moved.
  s.Step(0.1f);
  EXPECT_LE(under->HP, 0) << "crushed by the landing foot";
  stamped->SetPosition({30, 0.05f, 0});
  s.Step(0.2f);
  EXPECT_EQ(later->HP, full) << "the footprint no longer crushes";
  // The steps add up to 0.1 + 0.2 + 1.6 = 1.9 s, just short of the removal at 0.05 + 2 = 2.05 s.
  // The next 0.3 s carries the clock to 2.2 s, past it.
  s.Step(1.6f);
  EXPECT_TRUE(ref) << "the print stays on the ground a while";
  s.Step(0.3f);
  EXPECT_FALSE(ref) << "and is removed 2 s after it stopped crushing";
}

// This test stands outside the fixture because it needs its own scene, whose mech lacks the "Seat"
// child.
TEST(MechWithoutSeat, SaysSoOnceAndCannotBeBoarded) {
  const std::string file = kScenes + "MechWithoutSeat.json";
  Scenario s({.scene = file, .isHulk = false});
  ASSERT_TRUE(s.loaded()) << s.error();
  SceneObject* hero = s.SpawnHero({0, 1.1f, 0});
  ASSERT_TRUE(hero);
  s.Step(0.2f);
  // The exact count matters: a message repeated every frame would still contain the line but would
  // fail here.
  EXPECT_EQ(s.logs().Count("IsCtrl: mech \"BrokenMech\" in \"MechWithoutSeat\" has no \"Seat\" child; it cannot be "
                           "boarded"),
            1u);
  s.HoldStick({0, 0.3f});
  s.Step(2);
  s.ReleaseStick();
  EXPECT_FALSE(s.gm().IS) << "a mech without a seat is not offered";
  EXPECT_FALSE(s.world().FindByName("GameUI/Canvas/MainPanel")->Find("UpISBtn")->activeInHierarchy());
  EXPECT_FALSE(s.gm().Isdrive());

  // Where content is checked, the same mech is refused naming the file and the object.
  World staged(WorldOptions{1, true});
  // The objects are built into a separate world from the same file, so the content check runs
  // apart from the scenario above.
  auto roots = BuildObjects(ReadJsonFile(file), file, staged);
  try {
    CheckEnemyContent(roots, file);
    // Reached only when the check throws nothing, which would mean the broken mech was let
    // through.
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              file + ": object \"BrokenMech\": IsCtrl has no \"Seat\" child: the driver has nowhere to sit");
  }
}

}  // namespace
}  // namespace hc::test
