/*
 * Locks made-up targets for the gun hero and follows the rockets they draw from launch to burst,
 * blast and removal. Target() both builds a box and puts it in the game manager's outPos, which
 * the launch loop reads; a test that wants no target destroys the box and clears outPos. Rockets
 * are looked up afresh at each check, and handles are kept wherever two moments are compared. The
 * waits follow the loop's period of one second and a rocket's life of ten.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/rigidbody.h"
#include "skills/homing_rocket.h"
#include "special_fixture.h"

namespace hc::test {
namespace {

using E = ToolTypes::EnemyKind;

class RocketsTest : public SpecialSkillsTest {
 protected:
  // The pointers are good only until the next step, since a rocket may be destroyed in it.
  std::vector<HomingRocket*> Rockets() { return world().FindObjectsOfType<HomingRocket>(); }
  // A rocket that has burst stays in the scene for a while with exploded() set, which is why it
  // can still be counted here.
  int Exploded() {
    int n = 0;
    for (HomingRocket* r : Rockets()) n += r->exploded() ? 1 : 0;
    return n;
  }
};

TEST_F(RocketsTest, HeavyTargetsDrawOneRocketPerLaunchPointEverySecondAndTheRocketsHomeIn) {
  const size_t launchPoints = skills->rocketInfo.rocketMovePosList.size();
  // With a single launch point, one rocket per point could not be told from one rocket per salvo.
  ASSERT_GE(launchPoints, 2u);
  for (E kind : {E::ArmoredCar, E::Helicopter, E::Tank}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Down the street behind the hero: the rockets have to turn to find it.
    SceneObject* target = Target(kind, Around(-1, -18));
    ASSERT_TRUE(s->StepUntil([&] { return !Rockets().empty(); }, 1.1f)) << "a salvo within one period";
    EXPECT_EQ(Rockets().size(), launchPoints) << "one rocket per launch point";
    // The first salvo is still flying when the second comes, so its handles are kept to pick out
    // the new rockets.
    std::vector<ObjectRef> first;
    for (HomingRocket* r : Rockets()) first.push_back(r->object().handle());
    s->Step(1);
    size_t fresh = 0;
    for (HomingRocket* r : Rockets())
      fresh += std::find(first.begin(), first.end(), r->object().handle()) == first.end() ? 1 : 0;
    EXPECT_EQ(fresh, launchPoints) << "and another salvo a second later";
    EXPECT_TRUE(s->StepUntil([&] { return Exploded() > 0; }, 6)) << "the rockets reach the target and burst on it";
    int onTarget = 0;
    // A rocket may also burst on a building on its way, so one near the target is enough. The
    // distance is taken to the target's origin at its feet, hence the allowance of 4 units.
    for (HomingRocket* r : Rockets())
      if (r->exploded() && Distance(r->object().position(), target->position()) < 4.0f) ++onTarget;
    EXPECT_GT(onTarget, 0) << "some burst on the target itself";
    // The amount tells the source: 50 comes from the blast, while bullets and direct rocket hits
    // give other amounts.
    EXPECT_TRUE(s->StepUntil([&] { return target->GetBehaviour<DamageTally>()->HitsOf(50) > 0; }, 1))
        << "and their blast hurts it";

    world().Destroy(target);
    // Waits out the last rockets so that the next kind starts with none in the air and its first
    // salvo can be counted exactly.
    s->Step(10.5f);
    EXPECT_TRUE(Rockets().empty()) << "every rocket is gone 10 s after its launch";
  }
}

TEST_F(RocketsTest, SoldiersCiviliansAndUnmarkedTargetsDrawNone) {
  struct Case {
    // The last case is a tank without its marker: the "Enemy" tag and the lock alone must not draw
    // rockets.
    E kind;
    bool marker;
  } cases[] = {{E::Soldier, true}, {E::RocketSoldier, true}, {E::NPC, true}, {E::Tank, false}};
  for (const Case& c : cases) {
    SceneObject* target = Target(c.kind, Around(0, 15), c.marker);
    // Three periods of the launch loop, so a salvo would have had several chances to start.
    s->Step(3);
    EXPECT_TRUE(Rockets().empty()) << static_cast<int>(c.kind) << (c.marker ? "" : " without marker");
    world().Destroy(target);
  }
  gm().outPos = {};
  s->Step(2);
  EXPECT_TRUE(Rockets().empty()) << "nor does no target at all";
}

TEST_F(RocketsTest, ARocketWhoseTargetWentDuringTheLaunchFliesStraightOn) {
  SceneObject* target = Target(E::Tank, Around(0, 30));
  ASSERT_TRUE(s->StepUntil([&] { return !Rockets().empty(); }, 1.1f));
  // The target goes while the rockets are still in their launch tween, before homing begins. They
  // have to cope with an empty target and not follow a stale one.
  world().Destroy(target);
  gm().outPos = {};
  s->Step(0.6f);  // the launch tween is over, the rockets have their bodies
  std::vector<ObjectRef> rockets;
  std::vector<Vec3> from;
  for (HomingRocket* r : Rockets()) {
    EXPECT_FALSE(r->homingTarget) << "no target to chase";
    // The behaviour sits on a child, so the root is what is tracked. Rockets that are gone by the
    // second look are skipped.
    rockets.push_back(r->object().root()->handle());
    from.push_back(r->object().root()->position());
  }
  s->Step(0.5f);
  for (size_t i = 0; i < rockets.size(); ++i)
    if (SceneObject* r = rockets[i].get()) EXPECT_GT(Distance(r->position(), from[i]), 1.0f) << "pushed along its nose";
}

// The tank stays locked throughout, so whatever stops the salvos is the mech or the selection.
// Each wait of 2.5 s spans two periods.
TEST_F(RocketsTest, DrivingTheMechOrTheRobotSelectionStopsTheSalvos) {
  Target(E::Tank, Around(0, 20));
  gm().Isdrive(true);
  s->Step(2.5f);
  EXPECT_TRUE(Rockets().empty()) << "no rockets from the mech";
  gm().Isdrive(false);
  Select(SpecialSkillType::Robot);
  s->Step(2.5f);
  EXPECT_TRUE(Rockets().empty()) << "nor while the wingmen are selected";
  Select(SpecialSkillType::Rocket);
  EXPECT_TRUE(s->StepUntil([&] { return !Rockets().empty(); }, 1.1f)) << "the loop picks the rocket up again";
}

TEST_F(RocketsTest, ACarStruckByARocketTakesTenAndAGroundHitBurstsWithoutABlast) {
  SceneObject* car = Target(E::ArmoredCar, Around(0, 12));
  // The new tag changes how a hit is dealt with, while the marker still says armoured car and so
  // keeps drawing rockets.
  car->SetTag("Car");
  // The gun's bullets hit it too (11 each); a rocket gives 10.
  EXPECT_TRUE(s->StepUntil([&] { return car->GetBehaviour<DamageTally>()->HitsOf(10) > 0; }, 4)) << "ten per rocket";

  // A rocket meeting the ground bursts there; its burst is detached and goes away by itself.
  world().Destroy(car);
  gm().outPos = {};
  // Selecting the wingmen stops new salvos, and 12 s outlast any rocket already in the air, so the
  // burst seen below can only come from the rocket spawned by hand.
  skills->specialSkillType = SpecialSkillType::Robot;
  s->Step(12);
  // Turned 90 degrees about x, its nose points straight down from 3 units up, 20 units to the side
  // of the hero.
  SceneObject* rocket = s->Spawn("Rocket", hero->position() + Vec3(20, 3, 0), {90, 0, 0});
  ASSERT_TRUE(rocket);
  // A launched rocket gets its body when the launch tween ends; this one skips the launch, so the
  // body is added here. Without gravity, only its own push brings it down.
  rocket->AddBehaviour<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
  HomingRocket* head = rocket->GetChild(0)->GetBehaviour<HomingRocket>();
  ASSERT_TRUE(s->StepUntil([&] { return head->exploded(); }, 2)) << "straight down into the ground";
  EXPECT_FALSE(world().FindByName("RocketBlast(Clone)")) << "the ground gets no blast";
  s->Step(1.5f);
  EXPECT_FALSE(world().FindByName("Burst")) << "the burst effect does not outlive its moment";
}

}  // namespace
}  // namespace hc::test
