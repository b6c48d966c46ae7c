#include <gtest/gtest.h>

#include <cmath>

#include "core/pos_look_at.h"
#include "core/weight_random.h"
#include "platform/random.h"
#include "platform/world.h"

namespace hc::test {
namespace {

TEST(WeightRandom, ValuesFallInTheirSections) {
  WeightRandom::Init({0.2f, 0.3f, 0.5f});
  EXPECT_EQ(WeightRandom::GetRandomType(0.1f), 0);
  EXPECT_EQ(WeightRandom::GetRandomType(0.2f), 1);
  EXPECT_EQ(WeightRandom::GetRandomType(0.95f), 2);
  // Weights short of 1 leave room for no choice; a weight of 0 is never chosen.
  WeightRandom::Init({0.0f, 0.5f});
  EXPECT_EQ(WeightRandom::GetRandomType(0.0f), 1);
  EXPECT_EQ(WeightRandom::GetRandomType(0.7f), -1);
}

TEST(WeightRandom, WholeWeightsAreShares) {
  World world;
  world.random().Seed(7);
  EXPECT_EQ(WeightRandom::GetWeigtRandom(std::vector<int>{0, 0}), -1);
  // The draw is made even when no weight can be chosen, so a seeded run draws the same numbers after it.
  Random same(7);
  same.Value();
  EXPECT_EQ(world.random().Value(), same.Value());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(WeightRandom::GetWeigtRandom(std::vector<int>{0, 7, 0}), 1);
}

TEST(WeightRandom, RangeAvoidingOneValue) {
  World world;
  EXPECT_EQ(WeightRandom::GetRandomRangeExporet(3, 3, 4), -1);
  for (int i = 0; i < 200; ++i) {
    int v = WeightRandom::GetRandomRangeExporet(3, 0, 5);
    EXPECT_TRUE(v >= 0 && v < 5 && v != 3) << v;
  }
}

TEST(PosLookAt, FacingATargetAboveOrBelowStaysUpright) {
  World world;
  SceneObject* turret = world.CreateObject("Turret");
  SceneObject* high = world.CreateObject("High");
  high->SetPosition({10, 10, 0});
  PosLookAt::RotationAt(*turret, *high);
  Vec3 e = turret->eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.z, 0, 1e-3);
  EXPECT_NEAR(e.y, 90, 1e-3);
  PosLookAt::RotationAt(*turret, Vec3{0, -8, -5});
  e = turret->eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.y, 180, 1e-3);
}

TEST(PosLookAt, TheTweenedTurnIsLinearAndEndsUpright) {
  World world;
  SceneObject* turret = world.CreateObject("Turret");
  turret->SetEulerAngles({20, 350, 0});
  SceneObject* target = world.CreateObject("Target");
  target->SetPosition({-5, 3, 5});  // yaw 315: a short turn of 35 degrees
  PosLookAt::RotationAt(*turret, *target, 1.0f);
  EXPECT_NEAR(turret->eulerAngles().y, 350, 1e-3);  // the call returns before turning
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  EXPECT_NEAR(turret->eulerAngles().y, 332.5f, 0.05f);
  for (int i = 0; i < 6; ++i) world.Tick(0.1f);
  Vec3 e = turret->eulerAngles();
  EXPECT_NEAR(e.y, 315, 1e-2);
  EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 1e-2);
}

}  // namespace
}  // namespace hc::test
