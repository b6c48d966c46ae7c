#include <gtest/gtest.h>

#include <cmath>

#include "core/pos_look_at.h"
#include "core/weight_random.h"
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
  EXPECT_EQ(WeightRandom::GetWeigtRandom(std::vector<int>{0, 0}), -1);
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

}  // namespace
}  // namespace hc::test
