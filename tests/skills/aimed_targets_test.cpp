// The gun hero against the shipped enemy templates, as the player meets them: the gun turns toward a
// locked soldier beyond the street its barrel points at, and rockets leave for a locked armoured car.
#include <gtest/gtest.h>

#include "core/feature_tally.h"
#include "enemies/armored_car_ctrl.h"
#include "platform/render/camera.h"
#include "skill_arena.h"

namespace hc::test {
namespace {

// The view turned down onto a soldier 20 ahead, as a player's drag turns it: the barrel, left to itself,
// would meet the street about 13 ahead.
TEST(AimedTargets, TheGunTurnsTowardASoldierLockedTwentyAhead) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* soldier = a.Soldier({0, 0, 20});
  ASSERT_TRUE(soldier);
  Camera* cam = Camera::main(a.s.world());
  ASSERT_TRUE(cam);
  auto look = [&] {
    cam->object().LookAt(soldier->position());
    return a.s.CrosshairTarget() == soldier;
  };
  ASSERT_TRUE(a.s.StepUntil(look, 3)) << "the overlay never locked it";
  const int full = a.HP(soldier);
  ASSERT_TRUE(a.s.StepUntil([&] { look(); return a.s.Kills() == 1; }, 15))
      << "soldier HP left " << a.HP(soldier) << " of " << full;
}

TEST(AimedTargets, RocketsLeaveForALockedArmouredCar) {
  SkillArena a(false);
  ASSERT_TRUE(a.s.loaded()) << a.s.error();
  SceneObject* car = a.s.Spawn("ArmoredCar", {0, 0, 18});
  ASSERT_TRUE(car);
  if (auto* m = car->GetBehaviour<GroundMovement>()) m->SetEnabled(false);
  if (auto* n = car->GetBehaviour<NavMeshAgent>()) n->SetEnabled(false);
  Camera* cam = Camera::main(a.s.world());
  ASSERT_TRUE(cam);
  auto look = [&] {
    cam->object().LookAt(car->position());
    return a.s.CrosshairTarget() == car;
  };
  ASSERT_TRUE(a.s.StepUntil(look, 3)) << "the overlay never locked it";
  FeatureTally& tally = a.s.world().Service<FeatureTally>();
  EXPECT_TRUE(a.s.StepUntil([&] { look(); return tally.count("rocketSalvo") > 0; }, 3)) << "no salvo left for the car";
}

}  // namespace
}  // namespace hc::test
