#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace hc::test {
namespace {

using Lines = std::vector<std::string>;

// A shot the pool switches off and on again keeps its physics records: its next flight must report
// the contacts it makes then, once, and nothing of the contacts it had before it was shelved.
struct ReuseCase {
  const char* name;
  bool trigger;      // a trigger shot in zones, or a solid one against walls
  bool samePlace;    // taken again where it was shelved, or elsewhere
};

class ReusedShot : public PhysicsTest, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(ReusedShot, ReportsItsNewContactsOnceAndNoneOfTheOld) {
  const ReuseCase& c = GetParam();
  const std::string kind = c.trigger ? "Trigger" : "Collision";
  Listen(Box("A", {0, 1, 0}, {2, 2, 2}, 0, c.trigger));
  Listen(Box("B", {10, 1, 0}, {2, 2, 2}, 0, c.trigger));
  SceneObject* shot = world.CreateObject("Shot");
  shot->SetPosition({0, 1, c.trigger ? 0.0f : 1.2f});  // a solid shot rests against A's face
  shot->AddBehaviour<SphereCollider>([&](SphereCollider& s) {
    s.radius = 0.3f;
    s.isTrigger = c.trigger;
  });
  shot->AddBehaviour<Rigidbody>([](Rigidbody& b) { b.useGravity = false; });
  Listen(shot);
  Steps(1);
  EXPECT_EQ(Take(), (Lines{"A:" + kind + "Enter:Shot", "Shot:" + kind + "Enter:A"}));

  // Shelved: A hears the contact end; the shot, switched off, hears nothing.
  shot->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"A:" + kind + "Exit:Shot"}));
  Steps(2);
  EXPECT_EQ(Take(), Lines{});

  const std::string other = c.samePlace ? "A" : "B";
  const float x = c.samePlace ? 0.0f : 10.0f;
  shot->SetPosition({x, 1, c.trigger ? 0.0f : 1.2f});
  shot->SetActive(true);
  if (Rigidbody* body = shot->GetBehaviour<Rigidbody>()) body->SetVelocity(Vec3(0));
  Steps(1);
  EXPECT_EQ(Take(), (Lines{other + ":" + kind + "Enter:Shot", "Shot:" + kind + "Enter:" + other}))
      << "a new contact, reported as new";
  Steps(1);
  Lines stay = Take();
  for (const std::string& line : stay) EXPECT_EQ(line.find(kind + "Enter"), std::string::npos) << line;
  if (!c.samePlace)
    for (const std::string& line : stay) EXPECT_EQ(line.find(":A"), std::string::npos) << "nothing of A: " << line;
}

INSTANTIATE_TEST_SUITE_P(Shots, ReusedShot,
                         ::testing::Values(ReuseCase{"TriggerElsewhere", true, false},
                                           ReuseCase{"TriggerSamePlace", true, true},
                                           ReuseCase{"SolidElsewhere", false, false},
                                           ReuseCase{"SolidSamePlace", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a switched-off collider or body keeps for its return goes when it is destroyed instead: an effect
// hidden before its timed end, or a part switched off and then removed, never comes back for it, and an
// hour of play would otherwise hold every one of them.
struct DroppedCase {
  const char* name;
  enum class Off { Object, Parent, Behaviours } off;
  enum class End { Destroy, Timed, Immediate, Behaviours } end;
};

class ParkedRecord : public PhysicsTest, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(ParkedRecord, GoesWithTheDestroyedBehaviour) {
  using Off = DroppedCase::Off;
  using End = DroppedCase::End;
  const DroppedCase& c = GetParam();
  SceneObject* root = world.CreateObject("Effect");
  SceneObject* part = world.CreateObject("Blast", root);
  auto* collider = part->AddBehaviour<SphereCollider>();
  auto* body = part->AddBehaviour<Rigidbody>();
  Steps(1);
  ASSERT_EQ(physics().colliderCount(), 1u);
  ASSERT_EQ(physics().bodyCount(), 1u);
  switch (c.off) {
    case Off::Object: part->SetActive(false); break;
    case Off::Parent: root->SetActive(false); break;
    case Off::Behaviours:
      collider->SetEnabled(false);
      body->SetEnabled(false);
      break;
  }
  Steps(1);
  ASSERT_EQ(physics().parkedCount(), 2u) << "switched off, both keep their records for a return";
  switch (c.end) {
    case End::Destroy: world.Destroy(root); break;
    case End::Timed: world.Destroy(root, 0.5f); break;
    case End::Immediate: world.DestroyImmediate(root); break;
    case End::Behaviours:
      world.Destroy(collider);
      world.Destroy(body);
      break;
  }
  Steps(c.end == End::Timed ? 30 : 1);
  EXPECT_EQ(physics().parkedCount(), 0u);
  EXPECT_EQ(physics().colliderCount(), 0u);
  EXPECT_EQ(physics().bodyCount(), 0u);

  // The freed slots serve new colliders and bodies as before.
  SceneObject* next = Ball("Next", {0, 5, 0}, 0.5f);
  Steps(1);
  EXPECT_EQ(physics().colliderCount(), 1u);
  EXPECT_EQ(physics().bodyCount(), 1u);
  EXPECT_LT(next->position().y, 5.0f) << "the new body falls";
}

INSTANTIATE_TEST_SUITE_P(
    SwitchedOffThenDestroyed, ParkedRecord,
    ::testing::Values(DroppedCase{"ObjectOffThenDestroyed", DroppedCase::Off::Object, DroppedCase::End::Destroy},
                      DroppedCase{"ParentOffThenTimedEnd", DroppedCase::Off::Parent, DroppedCase::End::Timed},
                      DroppedCase{"ParentOffThenDestroyedAtOnce", DroppedCase::Off::Parent, DroppedCase::End::Immediate},
                      DroppedCase{"BehavioursOffThenObjectDestroyed", DroppedCase::Off::Behaviours, DroppedCase::End::Destroy},
                      DroppedCase{"BehavioursOffThenRemoved", DroppedCase::Off::Behaviours, DroppedCase::End::Behaviours}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hc::test
