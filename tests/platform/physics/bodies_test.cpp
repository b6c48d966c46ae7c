/*
 * Checks how rigid bodies move under gravity, forces, constraints and collisions, and how content
 * describes them. Tests place objects with Ball and Box, run fixed steps of 0.02 s, and compare
 * positions and speeds with values worked out by hand. Tests that loop over cases destroy the body
 * immediately after each one, so it cannot collide with the next body made in the same place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/content.h"

namespace hc::test {
namespace {

TEST_F(PhysicsTest, FreeFallFollowsHalfGTSquared) {
  SceneObject* ball = Ball("Ball", {0, 100, 0}, 0.2f);
  Steps(50);  // 1 s
  // The formula gives 4.905 units after 1 s. The 3% margin allows for stepping: updating speed
  // before position, for example, gives 5.003.
  EXPECT_NEAR(100 - ball->position().y, 0.5f * 9.81f, 0.5f * 9.81f * 0.03f);
  EXPECT_NEAR(ball->GetBehaviour<Rigidbody>()->velocity().y, -9.81f, 0.1f);
  // 10 units of drop take sqrt(2 h / g) = 1.428 s, about 71 steps of 0.02 s.
  SceneObject* second = Ball("Second", {5, 100, 0}, 0.2f);
  int steps = 0;
  // The step limit ends the loop if the ball never falls.
  while (second->position().y > 90 && steps < 200) {
    Steps(1);
    ++steps;
  }
  // The position is only seen at the end of a step, so the margin is one and a half steps.
  EXPECT_NEAR(steps * 0.02f, std::sqrt(2 * 10 / 9.81f), 0.03f);
}

struct FreezeCase {
  const char* name;
  uint8_t constraints;
  bool movesSideways, movesUp, turns;
};

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
  using C = RigidbodyConstraints;
  const FreezeCase cases[] = {
      {"free", C::None, true, true, true},
      {"hero: only vertical travel", C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation, false, true, false},
      {"rotation frozen", C::FreezeRotation, true, true, false},
      {"everything frozen", C::FreezeAll, false, false, false},
  };
  for (const FreezeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = Ball(c.name, {0, 10, 0}, 0.5f);
    auto* rb = o->GetBehaviour<Rigidbody>();
    // Without gravity, a change in height can only come from the push.
    rb->useGravity = false;
    rb->constraints.bits = c.constraints;
    // Over 10 steps (0.2 s) this moves a free body about 0.6, 0.4 and 0.2 units, each above the
    // 0.1 threshold used below.
    rb->AddForce({3, 2, 1}, ForceMode::VelocityChange);
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Steps(10);
    Vec3 p = o->position();
    EXPECT_EQ(std::fabs(p.x) > 0.1f, c.movesSideways);
    EXPECT_EQ(std::fabs(p.z) > 0.1f, c.movesSideways);
    EXPECT_EQ(p.y > 10.1f, c.movesUp);
    EXPECT_EQ(AngleBetween(o->rotation(), kIdentityQuat) > 1.0f, c.turns);
    world.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, ForceModesScaleWithMass) {
  struct Case {
    ForceMode mode;
    // Force and Acceleration act over the step and are multiplied by 0.02; Force and Impulse are
    // divided by the mass. That gives 0.04, 0.08, 2 and 4, far enough apart to tell the modes from
    // each other.
    float expectedSpeed;  // after one step, mass 2, push 4 along x
  } cases[] = {{ForceMode::Force, 4 / 2.0f * 0.02f},
               {ForceMode::Acceleration, 4 * 0.02f},
               {ForceMode::Impulse, 4 / 2.0f},
               {ForceMode::VelocityChange, 4}};
  for (const Case& c : cases) {
    SceneObject* o = Ball("Body", {0, 10, 0}, 0.5f);
    auto* rb = o->GetBehaviour<Rigidbody>();
    rb->mass = 2;
    rb->useGravity = false;
    rb->AddForce({4, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << int(c.mode);
    world.DestroyImmediate(o);
  }
}

TEST_F(PhysicsTest, ForceAtAPointSpinsTheBody) {
  SceneObject* o = Ball("Body", {0, 10, 0}, 0.5f);
  auto* rb = o->GetBehaviour<Rigidbody>();
  rb->useGravity = false;
  // The point is in world space, 1 unit to the right of the centre. The lever (1, 0, 0) crossed
  // with the push (0, 0, 10) gives (0, -10, 0), hence the negative spin about y.
  rb->AddForceAtPosition({0, 0, 10}, {1, 10, 0}, ForceMode::Impulse);
  Steps(1);
  EXPECT_GT(rb->velocity().z, 1);
  EXPECT_LT(rb->angularVelocity().y, -1);  // pushed forward on its right side: it turns left
}

// A bullet sweeping the path it travelled each step finds a wall thinner than one step of travel.
class Sweeper : public Behaviour {
 public:
  HC_FIELDS(Sweeper)
  Vec3 previous{0, 0, 0};
  // Without it the first sweep would start at the origin instead of at a real earlier position.
  bool started = false;
  std::string hit;
  void FixedUpdate() override {
    Vec3 now = object().position();
    // Only the first hit is kept. Layer 10 is the bullet's own, and leaving it out stops the sweep
    // from finding the bullet.
    if (started && hit.empty())
      if (auto h = Physics::Of(world()).Linecast(previous, now, AllLayersExcept(10))) hit = h->object->name();
    previous = now;
    started = true;
  }
};

TEST_F(PhysicsTest, FastBulletPassesThroughNoThinWall) {
  // The wall spans z from 9.98 to 10.08. The bullet goes from 6 to 12 in its second step, so it
  // overlaps the wall at neither end of that step.
  Box("Wall", {0, 1, 10.03f}, {4, 4, 0.1f});
  struct Case {
    const char* name;
    bool triggerCollider;  // passes through physically: only its sweep can find the wall
  } cases[] = {{"sweeping trigger bullet", true}, {"solid bullet", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* bullet = Ball("Bullet", {0, 1, 0}, 0.05f, true, 10);
    bullet->GetBehaviour<SphereCollider>()->isTrigger = c.triggerCollider;
    auto* rb = bullet->GetBehaviour<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 0.05f;
    rb->SetVelocity({0, 0, 300});
    auto* sweep = bullet->AddBehaviour<Sweeper>();
    ContactLog* contacts = Listen(bullet);
    Steps(4);  // 6 units per step: the wall lies inside the second step's travel
    if (c.triggerCollider) {
      EXPECT_EQ(sweep->hit, "Wall");
    } else {
      // Continuous collision stops the small fast body at the wall, and it reports the hit.
      EXPECT_LT(bullet->position().z, 10.1f);
      ASSERT_FALSE(contacts->collisions.empty());
      EXPECT_EQ(contacts->collisions[0].object->name(), "Wall");
    }
    world.DestroyImmediate(bullet);
    // Drops this bullet's reports so they do not carry over into the next case.
    Take();
  }
}

TEST_F(PhysicsTest, BodiesComeAndGoAtRunTime) {
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
  Steps(10);
  EXPECT_FLOAT_EQ(crate->position().y, 3);  // static: stays
  auto* rb = crate->AddBehaviour<Rigidbody>();
  // The crate falls 2.5 units in about 0.71 s; 60 steps are 1.2 s and leave time to settle.
  Steps(60);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);  // fell and rests on the floor
  world.Destroy(rb);
  // Destroy waits for the end of a frame, so this step removes the body before the crate is lifted
  // again.
  Steps(1);
  crate->SetPosition({0, 3, 0});
  Steps(10);
  EXPECT_FLOAT_EQ(crate->position().y, 3);
  // The floor and the crate still have colliders, but those do not count as bodies.
  EXPECT_EQ(physics().bodyCount(), 0u);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsObjectAndPushes) {
  SceneObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
  pusher->AddBehaviour<Rigidbody>()->isKinematic = true;
  SceneObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
  ball->GetBehaviour<Rigidbody>()->useGravity = false;
  for (int i = 0; i < 30; ++i) {
    pusher->SetPosition(pusher->position() + Vec3(0.1f, 0, 0));
    Steps(1);
  }
  // 30 moves of 0.1 take it from -2 to 1. Its front face is then at 1.5, so the ball's centre must
  // be beyond that.
  EXPECT_NEAR(pusher->position().x, 1, 1e-4f);  // the kinematic body did not move by itself
  EXPECT_GT(ball->position().x, 1.5f);          // and it shoved the ball along
}

TEST_F(PhysicsTest, ContentAuthorsBodiesAndColliders) {
  Json file = Json::parse(R"({"objects": [{"name": "Coin", "layer": 9, "behaviours": [
      {"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}},
      {"type": "CapsuleCollider", "fields": {"direction": "Z", "height": 3}},
      {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": false,
                                       "constraints": ["FreezePositionY", "FreezeRotation"]}}]}]})");
  auto roots = BuildObjects(file, "coin.json", world);
  ASSERT_EQ(roots.size(), 1u);
  auto* rb = roots[0]->GetBehaviour<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  // The names in the content list are combined into one bit mask.
  EXPECT_EQ(rb->constraints.bits, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(roots[0]->GetBehaviour<CapsuleCollider>()->direction, CapsuleDirection::Z);
  EXPECT_TRUE(roots[0]->GetBehaviour<SphereCollider>()->isTrigger);

  Json bad = Json::parse(R"({"objects": [{"name": "Crate", "behaviours": [
      {"type": "Rigidbody", "fields": {"constraints": ["FreezeSideways"]}}]}]})");
  try {
    BuildObjects(bad, "crate.json", world);
    // Reached only if nothing was thrown.
    FAIL() << "a bad constraint name was accepted";
  } catch (const ContentError& e) {
    // The message must name both the file and the field, so that an author can find the mistake.
    std::string what = e.what();
    EXPECT_NE(what.find("crate.json"), std::string::npos) << what;
    EXPECT_NE(what.find("constraints"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace hc::test
