#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"
#include "platform/log.h"

// The physics looks again only at colliders whose objects moved or changed layer, whose fields were marked
// edited (Collider::Edited) or which are new; these cases are the ways a change could slip past that.
namespace hc::test {
namespace {

// A collider kind the physics has no field list for: its shape is compared as built.
class SlabCollider : public Collider {
 public:
  float thickness = 1;
  HC_FIELDS_BASE(SlabCollider, Collider, thickness)
  ColliderShape shape() const override {
    ColliderShape s;
    s.center = center;
    s.halfExtents = Vec3(2, 2, thickness * 0.5f);
    return s;
  }
};

// A settled city: a floor, a wall ahead of the origin (layer 8) with a holder object above it, and
// frames run so every collider is long past its first syncs (no longer new) and no move is left queued.
struct City {
  World world;
  SceneObject* holder = nullptr;
  SceneObject* wall = nullptr;
  Collider* collider = nullptr;
  Physics& physics() { return Physics::Of(world); }

  template <class C>
  C* Build(std::function<void(C&)> setup = {}) {
    SceneObject* floor = world.CreateObject("Floor");
    floor->SetPosition({0, -0.5f, 0});
    floor->AddBehaviour<BoxCollider>()->size = {200, 1, 200};
    holder = world.CreateObject("Holder");
    holder->SetPosition({0, 1, 5});
    wall = world.CreateObject("Wall", holder);
    wall->SetLayer(8);
    C* c = wall->AddBehaviour<C>();
    if (setup) setup(*c);
    collider = c;
    for (int i = 0; i < 150; ++i) world.Tick(0.02f);
    return c;
  }
  // The distance along +z at wall height to the first layer-8 collider, -1 for none.
  float Ahead(QueryTriggers triggers = QueryTriggers::Collide) {
    auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1}, 100, LayerBit(8), triggers);
    return hit ? hit->distance : -1;
  }
};

struct EditCase {
  const char* name;
  std::function<void(City&)> edit;
  float expect;  // distance ahead after the edit, -1 for none
  QueryTriggers triggers = QueryTriggers::Collide;
};

void Box4(BoxCollider& b) { b.size = {4, 4, 1}; }

TEST(PhysicsSync, EditsOfASettledBoxAreSeenByTheNextFramesFirstQuery) {
  const EditCase cases[] = {
      {"moved by code", [](City& c) { c.wall->SetPosition({0, 1, 9}); }, 8.5f},
      {"carried by its parent", [](City& c) { c.holder->SetPosition({0, 1, 12}); }, 11.5f},
      {"rotated by its parent",
       [](City& c) { c.holder->SetRotation(AngleAxis(90, kUp)); }, 3},  // the 4-wide face turns to the ray
      {"scaled", [](City& c) { c.wall->SetLocalScale({1, 1, 5}); }, 2.5f},
      {"re-parented keeping its local pose",
       [](City& c) {
         SceneObject* far = c.world.CreateObject("Far");
         far->SetPosition({0, 1, 20});
         c.wall->SetParent(far, false);
       },
       19.5f},
      {"re-parented under a parent that is moved later",
       [](City& c) {
         SceneObject* other = c.world.CreateObject("Other");
         c.wall->SetParent(other, true);
         other->SetPosition({0, 0, 3});
       },
       7.5f},
      {"layer changed", [](City& c) { c.wall->SetLayer(3); }, -1},
      {"layer changed and back", [](City& c) { c.wall->SetLayer(3); c.wall->SetLayer(8); }, 4.5f},
      {"size assigned", [](City& c) { static_cast<BoxCollider*>(c.collider)->size = {4, 4, 7}; c.collider->Edited(); }, 1.5f},
      {"center assigned", [](City& c) { c.collider->center = {0, 0, -2}; c.collider->Edited(); }, 2.5f},
      {"made a trigger, rays ignoring triggers", [](City& c) { c.collider->isTrigger = true; c.collider->Edited(); }, -1,
       QueryTriggers::Ignore},
      {"made a trigger, rays taking triggers", [](City& c) { c.collider->isTrigger = true; c.collider->Edited(); }, 4.5f},
      {"size assigned and put back", [](City& c) {
         auto* b = static_cast<BoxCollider*>(c.collider);
         b->size = {4, 4, 7};
         b->Edited();
         b->size = {4, 4, 1};
         b->Edited();
       }, 4.5f},
      {"edited, switched off and on, edited again, each marked",
       [](City& c) {
         static_cast<BoxCollider*>(c.collider)->size = {4, 4, 3};
         c.collider->Edited();
         c.collider->Edited();
         c.collider->SetEnabled(false);
         c.collider->SetEnabled(true);
         c.collider->center = {0, 0, -1};
         c.collider->Edited();
       },
       2.5f},
      {"switched off", [](City& c) { c.collider->SetEnabled(false); }, -1},
      {"moved, then switched off and on while queued",
       [](City& c) {
         c.wall->SetPosition({0, 1, 9});
         c.collider->SetEnabled(false);
         c.collider->SetEnabled(true);
       },
       8.5f},
      {"switched off, moved, edited, switched on",
       [](City& c) {
         c.collider->SetEnabled(false);
         c.wall->SetPosition({0, 1, 9});
         static_cast<BoxCollider*>(c.collider)->size = {4, 4, 3};
         c.collider->SetEnabled(true);
       },
       7.5f},
      {"moved, then its object switched off and on",
       [](City& c) {
         c.wall->SetPosition({0, 1, 9});
         c.wall->SetActive(false);
         c.wall->SetActive(true);
       },
       8.5f},
      {"moved, then destroyed at once", [](City& c) {
         c.wall->SetPosition({0, 1, 9});
         c.world.DestroyImmediate(c.wall);
       }, -1},
      {"its holder moved, then destroyed with it", [](City& c) {
         c.holder->SetPosition({0, 1, 9});
         c.world.DestroyImmediate(c.holder);
       }, -1},
      {"moved, then its collider destroyed", [](City& c) {
         c.wall->SetPosition({0, 1, 9});
         c.world.Destroy(c.collider);
       }, -1},
  };
  for (const EditCase& e : cases) {
    SCOPED_TRACE(e.name);
    City city;
    city.Build<BoxCollider>(Box4);
    ASSERT_NEAR(city.Ahead(e.triggers), 4.5f, 0.02f);
    e.edit(city);
    city.world.Tick(0);  // a new frame: its first query syncs
    EXPECT_NEAR(city.Ahead(e.triggers), e.expect, 0.02f);
    // Two more frames with steps: nothing changes back, nothing is lost.
    city.world.Tick(0.02f);
    city.world.Tick(0.02f);
    EXPECT_NEAR(city.Ahead(e.triggers), e.expect, 0.02f);
  }
}

TEST(PhysicsSync, FieldEditsOfEveryKindAreSeen) {
  struct KindCase {
    const char* name;
    std::function<Collider*(City&)> build;
    std::function<void(Collider&)> edit;
    float before, after;
    bool listed = true;  // a kind with a field list: its edits are marked
  };
  const KindCase cases[] = {
      {"sphere radius",
       [](City& c) { return c.Build<SphereCollider>([](SphereCollider& s) { s.radius = 1; }); },
       [](Collider& k) { static_cast<SphereCollider&>(k).radius = 2; }, 4, 3},
      {"capsule height",
       [](City& c) {
         return c.Build<CapsuleCollider>([](CapsuleCollider& s) { s.direction = CapsuleDirection::Z; s.height = 2; });
       },
       [](Collider& k) { static_cast<CapsuleCollider&>(k).height = 6; }, 4, 2},
      {"capsule radius",
       [](City& c) { return c.Build<CapsuleCollider>([](CapsuleCollider& s) { s.height = 4; }); },
       [](Collider& k) { static_cast<CapsuleCollider&>(k).radius = 1; }, 4.5f, 4},
      {"capsule direction",
       [](City& c) { return c.Build<CapsuleCollider>([](CapsuleCollider& s) { s.height = 6; }); },
       [](Collider& k) { static_cast<CapsuleCollider&>(k).direction = CapsuleDirection::Z; }, 4.5f, 2},
      {"mover radius",
       [](City& c) { return c.Build<CharacterController>([](CharacterController& s) { s.radius = 0.5f; }); },
       [](Collider& k) { static_cast<CharacterController&>(k).radius = 1; }, 4.5f, 4},
      {"a kind of its own",
       [](City& c) { return c.Build<SlabCollider>(); },
       [](Collider& k) { static_cast<SlabCollider&>(k).thickness = 5; }, 4.5f, 2.5f, false},
  };
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.name);
    City city;
    Collider* c = k.build(city);
    ASSERT_NEAR(city.Ahead(), k.before, 0.03f);
    k.edit(*c);
    if (k.listed) c->Edited();
    city.world.Tick(0);
    EXPECT_NEAR(city.Ahead(), k.after, 0.03f);
    // The same edit made again, and an edit in the same frame made visible on request.
    k.edit(*c);
    if (k.listed) c->Edited();
    city.world.Tick(0.02f);
    EXPECT_NEAR(city.Ahead(), k.after, 0.03f);
    c->center = {0, 0, 1};
    c->Edited();
    city.physics().SyncTransforms();
    EXPECT_NEAR(city.Ahead(), k.after + 1, 0.03f);
  }
}

// Fields assigned without Edited() are still found by the walk over every collider, late (within about a
// second of steps; at once in a debug build), and the log says which collider it was.
TEST(PhysicsSync, AnUnmarkedEditIsTakenLateAndLogged) {
  City city;
  city.Build<BoxCollider>(Box4);
  LogCapture log;
  static_cast<BoxCollider*>(city.collider)->size = {4, 4, 7};
  for (int i = 0; i < 70; ++i) city.world.Tick(0.02f);
  EXPECT_NEAR(city.Ahead(), 1.5f, 0.02f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "BoxCollider \"Holder/Wall\"")) << "no error naming the collider";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Edited()"));
  // Marked edits are not reported.
  log.Clear();
  static_cast<BoxCollider*>(city.collider)->size = {4, 4, 1};
  city.collider->Edited();
  for (int i = 0; i < 70; ++i) city.world.Tick(0.02f);
  EXPECT_NEAR(city.Ahead(), 4.5f, 0.02f);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Edited()"));
}

// Colliders leave the registry from the middle (the last one takes the free place): the edits and
// trigger reports of the ones that moved up must stay theirs.
TEST_F(PhysicsTest, CollidersKeepTheirEditsAndReportsWhenOthersLeave) {
  std::vector<SceneObject*> posts;
  for (int i = 0; i < 6; ++i) posts.push_back(Box("Post" + std::to_string(i), {float(i) * 3, 1, 5}, {1, 1, 1}));
  SceneObject* gate = Box("Gate", {30, 1, 0}, {2, 2, 2}, 0, true);
  Listen(gate);
  Steps(2);
  world.DestroyImmediate(posts[1]);
  posts[3]->GetBehaviour<BoxCollider>()->SetEnabled(false);
  world.Tick(0);
  // The gate and the last post took the free places; edit posts on both sides of the moves.
  posts[5]->GetBehaviour<BoxCollider>()->size = {1, 1, 5};
  posts[5]->GetBehaviour<BoxCollider>()->Edited();
  posts[4]->SetLayer(6);
  world.Tick(0);
  EXPECT_NEAR(physics().Raycast({15, 1, 0}, {0, 0, 1}, 100)->distance, 2.5f, 0.02f);
  EXPECT_FALSE(physics().Raycast({12, 1, 0}, {0, 0, 1}, 100, AllLayersExcept(6)).has_value());
  EXPECT_FALSE(physics().Raycast({9, 1, 0}, {0, 0, 1}, 100).has_value());
  EXPECT_NEAR(physics().Raycast({6, 1, 0}, {0, 0, 1}, 100)->distance, 4.5f, 0.02f);
  SceneObject* ball = Ball("Ball", {30, 1, -6}, 0.5f);
  auto* rb = ball->GetBehaviour<Rigidbody>();
  rb->useGravity = false;
  rb->AddForce({0, 0, 10}, ForceMode::VelocityChange);
  Steps(40);
  std::vector<std::string> seen = Take();
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Gate:TriggerEnter:Ball"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Gate:TriggerExit:Ball"), seen.end());
}

// A body's trigger is carried by the step and must be where the body went for that step's own reports;
// a static trigger moved by code in a FixedUpdate counts as moving and reports from the next step.
class Carrier : public Behaviour {
 public:
  HC_FIELDS(Carrier)
  SceneObject* target = nullptr;
  Vec3 step{0, 0, 0};
  void FixedUpdate() override {
    if (target) target->SetPosition(target->position() + step);
  }
};

TEST_F(PhysicsTest, TriggersMovedByBodiesAndByCodeReportFromTheirNewPlace) {
  Box("Crate", {0, 0.5f, 6}, {1, 1, 1});
  // A body gliding at half a unit a step, carrying a trigger child towards the crate.
  SceneObject* cart = world.CreateObject("Cart");
  cart->SetPosition({0, 0.5f, 0});
  auto* rb = cart->AddBehaviour<Rigidbody>();
  rb->useGravity = false;
  SceneObject* sensor = world.CreateObject("Sensor", cart);
  auto* t = sensor->AddBehaviour<SphereCollider>();
  t->isTrigger = true;
  t->radius = 0.5f;
  Listen(sensor);
  // A static trigger pushed by code along the x axis into a post.
  Box("Post", {6, 0.5f, -3}, {1, 1, 1});
  SceneObject* probe = Box("Probe", {0, 0.5f, -3}, {0.5f, 0.5f, 0.5f}, 0, true);
  Listen(probe);
  auto* mover = world.CreateObject("Mover")->AddBehaviour<Carrier>();
  mover->target = probe;
  mover->step = {0.5f, 0, 0};
  Steps(2);
  EXPECT_TRUE(Take().empty());
  rb->AddForce({0, 0, 25}, ForceMode::VelocityChange);
  int sensorAt = -1, probeAt = -1;
  for (int i = 0; i < 20 && (sensorAt < 0 || probeAt < 0); ++i) {
    Steps(1);
    for (const std::string& line : Take()) {
      if (line == "Sensor:TriggerEnter:Crate" && sensorAt < 0) sensorAt = i;
      if (line == "Probe:TriggerEnter:Post" && probeAt < 0) probeAt = i;
    }
  }
  // The sensor touches the crate's face (z 5.5) when its centre reaches z 5, in the tenth step, and hears
  // of it in that step's reports.
  EXPECT_EQ(sensorAt, 9);
  EXPECT_GE(probeAt, 0);
  EXPECT_TRUE(probe->GetBehaviour<BoxCollider>()->movedByCode());
}

}  // namespace
}  // namespace hc::test
