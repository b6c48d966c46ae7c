// Which colliders the broadphase pairs: a dynamic body with solid colliders pairs with what it meets,
// static and kinematic colliders only with such bodies (found from their side too when they are the
// ones that move), and shots whose only collider is a trigger with nothing.
#include "physics_fixture.h"

namespace hc::test {
namespace {

// A ball that has come to rest on the floor, so its box no longer moves in the broadphase: whatever
// reaches it has to find it from its own side.
struct Mover {
  const char* name;
  bool kinematicBody;
};
class PairsFromTheMovingSide : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(PairsFromTheMovingSide, AColliderMovedOntoARestingBallTouchesIt) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
  Listen(ball);
  Steps(200);  // settled and asleep
  Take();
  SceneObject* pusher = Box("Pusher", {-5, 0.5f, 0}, {1, 1, 1});
  if (GetParam().kinematicBody) pusher->AddBehaviour<Rigidbody>()->isKinematic = true;
  Steps(5);
  std::vector<std::string> before = Take();
  EXPECT_EQ(std::count(before.begin(), before.end(), "Ball:CollisionEnter:Pusher"), 0);
  // Moved by code onto the ball's side in one jump, with the ball's box standing still.
  pusher->SetPosition({-0.95f, 0.5f, 0});
  Steps(2);
  std::vector<std::string> seen = Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Ball:CollisionEnter:Pusher"), seen.end()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Movers, PairsFromTheMovingSide,
                         ::testing::Values(Mover{"a static box", false}, Mover{"a kinematic body", true}),
                         [](const auto& info) { return std::string(info.param.kinematicBody ? "Kinematic" : "Static"); });

TEST_F(PhysicsTest, ABodyGivenItsFirstSolidColliderTouchesWhatItAlreadyOverlaps) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  // A body with only a trigger, resting half sunk in the floor: nothing solid to touch with yet.
  SceneObject* drop = world.CreateObject("Drop");
  drop->SetPosition({0, 0.2f, 0});
  auto* rb = drop->AddBehaviour<Rigidbody>();
  rb->useGravity = false;
  drop->AddBehaviour<SphereCollider>()->isTrigger = true;
  Listen(drop);
  Steps(5);
  std::vector<std::string> before = Take();
  EXPECT_EQ(std::count(before.begin(), before.end(), "Drop:CollisionEnter:Floor"), 0);
  EXPECT_EQ(physics().contactPairCount(), 0u);
  drop->AddBehaviour<SphereCollider>()->radius = 0.5f;
  Steps(2);
  std::vector<std::string> seen = Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Drop:CollisionEnter:Floor"), seen.end());
}

TEST_F(PhysicsTest, ShotsWithOnlyATriggerPairWithNothingYetHitWhatTheyFlyThrough) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  // A packed crowd of standing boxes, each with a trigger round it as the soldiers carry.
  for (int i = 0; i < 20; ++i) {
    Box("Soldier", {float(i % 5) * 1.2f, 1, float(i / 5) * 1.2f}, {0.4f, 1.5f, 0.4f});
    Box("Sense", {float(i % 5) * 1.2f, 1, float(i / 5) * 1.2f}, {1, 1, 1}, 0, true);
  }
  std::vector<SceneObject*> shots;
  for (int i = 0; i < 10; ++i) {
    SceneObject* shot = world.CreateObject("Shot");
    shot->SetPosition({-3, 1, float(i % 4) * 1.2f});
    auto* rb = shot->AddBehaviour<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(Vec3(20, 0, 0));
    shot->AddBehaviour<SphereCollider>()->isTrigger = true;
    Listen(shot);
    shots.push_back(shot);
  }
  size_t most = 0;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    most = std::max(most, physics().contactPairCount());
  }
  EXPECT_EQ(most, 0u);  // no pair for the narrow phase, in or out of the crowd
  EXPECT_GT(shots[0]->position().x, 5.0f);  // flew through
  std::vector<std::string> seen = Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Shot:TriggerEnter:Soldier"), seen.end());
  // A solid ball thrown the same way pairs with what it meets.
  SceneObject* ball = Ball("Ball", {-3, 1, 0}, 0.2f);
  ball->GetBehaviour<Rigidbody>()->useGravity = false;
  ball->GetBehaviour<Rigidbody>()->SetVelocity(Vec3(20, 0, 0));
  for (int i = 0; i < 30 && most == 0; ++i) {
    Steps(1);
    most = std::max(most, physics().contactPairCount());
  }
  EXPECT_GT(most, 0u);
}

}  // namespace
}  // namespace hc::test
