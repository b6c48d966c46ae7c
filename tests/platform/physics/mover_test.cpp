/*
 * Drives a character controller over boxes in frames of 0.02 s and compares where it ends up with
 * distances worked out by hand. SetUp puts the hero on a floor; Walk sets a speed and then ticks
 * the world, so frames times 0.02 gives the seconds walked. The wheel test uses the plain fixture
 * instead, with a kinematic car moved by hand over a road.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/wheel_collider.h"

namespace hc::test {
namespace {

class MoverTest : public PhysicsTest {
 protected:
  SceneObject* hero = nullptr;
  CharacterController* cc = nullptr;
  void SetUp() override {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});  // its edge is at x = 5
    hero = world.CreateObject("Hero");
    hero->SetPosition({0, 0.05f, 0});
    cc = hero->AddBehaviour<CharacterController>();
    cc->center = {0, 1, 0};
  }
  void Walk(Vec3 speed, int frames) {
    for (int i = 0; i < frames; ++i) {
      cc->SimpleMove(speed);
      world.Tick(0.02f);
    }
  }
};

TEST_F(MoverTest, GroundedOnTheFloorNotPastTheLedge) {
  Walk({0, 0, 0}, 10);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->position().y, 0, 0.05f);
  Walk({2, 0, 0}, 50);  // two units along the floor
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->position().x, 2, 0.05f);
  EXPECT_NEAR(hero->position().y, 0, 0.05f);
  // Unhindered, this covers 6 units from x = 2; the edge comes after about 0.6 s, which leaves as
  // long again to fall.
  Walk({5, 0, 0}, 60);  // off the edge
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(hero->position().y, -0.5f);
}

TEST_F(MoverTest, WallsBlockAndSlide) {
  Box("Wall", {0, 1, 2}, {6, 2, 0.2f});
  Walk({0, 0, 0}, 3);
  Walk({1, 0, 4}, 50);  // into the wall at an angle
  // The wall's near face is at 1.9 and a radius of 0.5 stops the centre at 1.4; unblocked it would
  // reach z = 4.
  EXPECT_LT(hero->position().z, 2 - 0.1f - 0.5f + 0.01f);
  EXPECT_GT(hero->position().x, 0.5f);  // slid along it
  EXPECT_TRUE(cc->collisionFlags() & CollidedSides);
}

TEST_F(MoverTest, StepsUpToTheStepOffset) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    SceneObject* step = Box("Step", {0, c.height / 2, 2.5f}, {4, c.height, 2});
    hero->SetPosition({0, 0.05f, 0});
    Walk({0, 0, 0}, 3);
    Walk({0, 0, 3}, 50);
    if (c.climbs) {
      EXPECT_GT(hero->position().z, 2) << c.height;
      EXPECT_NEAR(hero->position().y, c.height, 0.05f);
      EXPECT_TRUE(cc->isGrounded());
    } else {
      EXPECT_LT(hero->position().z, 1.5f + 0.01f - 0.5f) << c.height;
    }
    // Otherwise the low step would still stand in the same place during the next case.
    world.DestroyImmediate(step);
  }
}

TEST_F(MoverTest, OthersCollideWithTheMover) {
  Walk({0, 0, 0}, 3);
  auto hit = physics().Raycast({0, 1, -5}, {0, 0, 1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, hero);
  EXPECT_NEAR(hit->distance, 4.5f, 0.05f);
}

TEST_F(PhysicsTest, WheelRestsOnTheGroundAndRolls) {
  Box("Road", {0, -0.5f, 0}, {100, 1, 100});
  SceneObject* car = world.CreateObject("Car");
  car->SetPosition({0, 0.6f, 0});
  car->AddBehaviour<BoxCollider>()->size = {2, 0.5f, 4};
  car->AddBehaviour<Rigidbody>()->isKinematic = true;
  SceneObject* axle = world.CreateObject("FrontLeft", car);
  auto* wheel = axle->AddBehaviour<WheelCollider>();
  wheel->radius = 0.4f;
  // The wheel can reach 0.3 + 0.4 = 0.7 below an axle that sits 0.6 above the road, so the road
  // holds its centre at 0.4 instead of 0.3.
  wheel->suspensionDistance = 0.3f;
  Steps(2);
  EXPECT_TRUE(wheel->isGrounded());
  Vec3 pos;
  Quat rot;
  wheel->GetWorldPose(pos, rot);
  EXPECT_NEAR(pos.y, 0.4f, 0.02f);  // its centre one radius above the road
  for (int i = 0; i < 25; ++i) {
    car->SetPosition(car->position() + Vec3(0, 0, 0.1f));  // 5 units per second
    Steps(1);
  }
  // 5 / 0.4 = 12.5 radians per second, about 119.4 turns per minute.
  EXPECT_NEAR(wheel->rpm(), 5 / 0.4f * 60 / 6.2831853f, 1.0f);
  car->SetPosition({0, 5, 0});
  Steps(1);
  EXPECT_FALSE(wheel->isGrounded());
}

}  // namespace
}  // namespace hc::test
