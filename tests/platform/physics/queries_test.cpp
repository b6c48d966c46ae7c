/*
 * Checks ray, line, sphere and overlap queries against small scenes whose distances can be worked
 * out from positions and sizes. Most tests share a row of objects along +z at height 1, so that
 * layer masks, trigger handling, ignore lists and length limits decide which of them is reported.
 * Edits to a collider's transform, size or layer are followed by SyncTransforms, or by a tick,
 * before the next query. Separate scenes cover result order, debug lines and bodies that leave the
 * old bounds.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace hc::test {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  // Seen from (0, 1, 0) along +z, the surfaces come at 1.9 (Pickup, a trigger), 2.75 (Shot) and
  // 4.5 (Wall), and the floor's top lies 1 below. The shot has no rigidbody, so nothing makes it
  // fall. Changing a position or size here shifts the expected numbers in the tests below.
  void SetUp() override {
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, 7);
    Box("Pickup", {0, 1, 2}, {1, 1, 0.2f}, 0, true);
    Ball("Shot", {0, 1, 3}, 0.25f, false, 10);
    Box("Wall", {0, 1, 5}, {4, 4, 1}, 8);
    physics().SyncTransforms();
  }
};

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  LayerMask mask;
  QueryTriggers triggers;
  const char* expect;  // object hit, or "" for none
  float distance;
};

TEST_F(QueriesTest, RaysHonourLayerMasksAndTriggers) {
  const RayCase cases[] = {
      {"floor only, straight down", {0, 1, 0}, {0, -1, 0}, LayerBit(7), QueryTriggers::Collide, "Floor", 1},
      {"everything: the trigger first", {0, 1, 0}, {0, 0, 1}, kAllLayers, QueryTriggers::Collide, "Pickup", 1.9f},
      {"triggers ignored: the shot", {0, 1, 0}, {0, 0, 1}, kAllLayers, QueryTriggers::Ignore, "Shot", 2.75f},
      {"crosshair ray skips layer 10", {0, 1, 0}, {0, 0, 1}, AllLayersExcept(10), QueryTriggers::Ignore, "Wall", 4.5f},
      {"layer 8 only", {0, 1, 0}, {0, 0, 1}, LayerBit(8), QueryTriggers::Collide, "Wall", 4.5f},
      {"layer 10 only", {0, 1, 0}, {0, 0, 1}, LayerBit(10), QueryTriggers::Collide, "Shot", 2.75f},
      {"floor layer misses a level ray", {0, 1, 0}, {0, 0, 1}, LayerBit(7), QueryTriggers::Collide, "", 0},
      {"empty mask", {0, 1, 0}, {0, -1, 0}, 0, QueryTriggers::Collide, "", 0},
      {"starting inside the wall", {0, 1, 5}, {0, 0, 1}, kAllLayers, QueryTriggers::Collide, "", 0},
      {"floor from high above", {3, 500, 3}, {0, -1, 0}, LayerBit(7), QueryTriggers::Collide, "Floor", 500},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = physics().Raycast(c.origin, c.direction, kInfinity, c.mask, c.triggers);
    // An empty name marks an expected miss; its distance is not read.
    if (!*c.expect) {
      EXPECT_FALSE(hit.has_value()) << (hit ? hit->object->name() : "");
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.expect);
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    // The listed rays meet their surfaces head on, the ball included since the ray runs through
    // its centre, so the normal points straight back along the ray.
    EXPECT_NEAR(glm::dot(hit->normal, c.direction), -1.0f, 0.01f);
  }
}

TEST_F(QueriesTest, MaxDistanceCutsTheRay) {
  EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 1.5f).has_value());
  EXPECT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 2.0f).has_value());
  EXPECT_FALSE(physics().Linecast({0, 1, 0}, {0, 1, 1.8f}).has_value());
  // The mask lets the line pass the nearer pickup and shot, which are on layers 0 and 10.
  EXPECT_EQ(physics().Linecast({0, 1, 0}, {0, 1, 10}, LayerBit(8))->object->name(), "Wall");
}

TEST_F(QueriesTest, RaycastAllIsSortedByDistance) {
  auto hits = physics().RaycastAll({0, 1, 0}, {0, 0, 1});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Pickup", "Shot", "Wall"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST_F(QueriesTest, SphereCastLeavesOutWhatItStartsIn) {
  // A car's bumper probe starts inside the car.
  SceneObject* car = Box("Car", {0, 1, -2}, {2, 1, 3});
  (void)car;
  // The car spans z from -3.5 to -0.5, so the probe at -1 begins wholly inside it. The pickup is
  // in the way too, but it is a trigger and ignored here.
  auto hit = physics().SphereCast({0, 1, -1}, 0.2f, {0, 0, 1}, 10, kAllLayers, QueryTriggers::Ignore);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object->name(), "Shot");
  // The distance is how far the sphere's centre travels: 4 to the shot's centre, less both radii,
  // gives 3.55. A limit of 3 therefore finds nothing.
  EXPECT_NEAR(hit->distance, 4 - 0.25f - 0.2f, 0.05f);
  EXPECT_FALSE(physics().SphereCast({0, 1, -1}, 0.2f, {0, 0, 1}, 3, kAllLayers, QueryTriggers::Ignore).has_value());
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingColliders) {
  // The sphere covers z from 1.7 to 3.3. The wall begins at 4.5 and the floor is 1 below the
  // centre, so both stay outside the radius of 0.8.
  auto near = physics().OverlapSphere({0, 1, 2.5f}, 0.8f);
  std::vector<std::string> names;
  for (Collider* c : near) names.push_back(c->object().name());
  // Both middles lie 0.5 from the centre: the one registered first comes first.
  EXPECT_EQ(names, (std::vector<std::string>{"Pickup", "Shot"}));
  EXPECT_EQ(physics().OverlapSphere({0, 1, 2.5f}, 0.8f, kAllLayers, QueryTriggers::Ignore).size(), 1u);
  EXPECT_TRUE(physics().OverlapSphere({0, 30, 0}, 1).empty());
}

// The same scene gives the same order whether its colliders got fresh slots or reused ones.
class QueryOrderTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QueryOrderTest, ResultsComeNearestFirstThenInRegistrationOrder) {
  // This has to come before the boxes are made, since they take the slots it frees.
  if (GetParam()) ReuseSlotsBackwards();
  // Two twins at the same place, one nearer and one farther.
  Box("TwinA", {0, 0, 3}, {1, 1, 1}, 0, true);
  Box("TwinB", {0, 0, 3}, {1, 1, 1}, 0, true);
  Box("Far", {0, 0, 6}, {1, 1, 1});
  Box("Near", {0, 0, 1.5f}, {1, 1, 0.2f});
  auto names = [](const auto& list, auto name) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(name(e));
    return out;
  };
  using Names = std::vector<std::string>;
  // The ray meets the faces at 1.4, 2.5, 2.5 and 5.5. The twins tie, so registration decides
  // between them, though Near was registered last and still leads.
  EXPECT_EQ(names(physics().RaycastAll({0, 0, 0}, {0, 0, 1}), [](const RaycastHit& h) { return h.object->name(); }),
            (Names{"Near", "TwinA", "TwinB", "Far"}));
  EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 10), [](Collider* c) { return c->object().name(); }),
            (Names{"Near", "TwinA", "TwinB", "Far"}));
  // From the other end the middles lie 1, 4, 4 and 5.5 away: the order by distance turns round,
  // but TwinA still precedes TwinB.
  EXPECT_EQ(names(physics().OverlapSphere({0, 0, 7}, 10), [](Collider* c) { return c->object().name(); }),
            (Names{"Far", "TwinA", "TwinB", "Near"}));
}

INSTANTIATE_TEST_SUITE_P(Slots, QueryOrderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reused" : "Fresh"; });

// A shot sweeps the path it flew each step; the one who fired it stands where the sweep begins.
TEST_F(QueriesTest, OptionsLeaveOutTheCasterAndKeepMaskAndTriggers) {
  SceneObject* shooter = world.CreateObject("Shooter");
  shooter->SetPosition({0, 1, -1});
  shooter->AddBehaviour<CapsuleCollider>();
  // The gun is a child of the shooter and lies on the ray's path. Leaving out the shooter must
  // leave it out as well, or the second case would report the gun instead of the pickup. The
  // reverse does not hold: with only the gun left out, the shooter is still hit.
  SceneObject* gun = world.CreateObject("Gun", shooter);
  gun->SetLocalPosition({0, 0, 0.4f});
  gun->AddBehaviour<BoxCollider>()->size = {0.1f, 0.1f, 0.5f};
  physics().SyncTransforms();
  const Vec3 from{0, 1, -2}, to{0, 1, 10};
  struct Case {
    const char* name;
    QueryOptions options;
    const char* expect;
  } cases[] = {
      {"plain: the shooter's own body", {}, "Shooter"},
      {"shooter left out: the trigger", {.ignore = {shooter}}, "Pickup"},
      {"and triggers too: the shot", {.triggers = QueryTriggers::Ignore, .ignore = {shooter}}, "Shot"},
      {"mask with the shooter left out", {.layerMask = LayerBit(8), .ignore = {shooter}}, "Wall"},
      {"only the gun left out", {.ignore = {gun}}, "Shooter"},
      {"several left out", {.ignore = {shooter, world.FindByName("Pickup"), world.FindByName("Shot")}}, "Wall"},
  };
  // The line from z = -2 to 10 is 12 long, the same as the two rays, so the three kinds of query
  // must name the same first object for the same options.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = physics().Linecast(from, to, c.options);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->object->name(), c.expect);
    auto ray = physics().Raycast(from, {0, 0, 1}, 12, c.options);
    ASSERT_TRUE(ray.has_value());
    EXPECT_EQ(ray->object->name(), c.expect);
    auto all = physics().RaycastAll(from, {0, 0, 1}, 12, c.options);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().object->name(), c.expect);
  }
  QueryOptions notTheShooter{.triggers = QueryTriggers::Ignore, .ignore = {shooter}};
  EXPECT_EQ(physics().SphereCast({0, 1, -3}, 0.2f, {0, 0, 1}, 10, notTheShooter)->object->name(), "Shot");
  // The floor is within the 1.5 radius, so the loop has something to look at even with the shooter
  // left out.
  for (Collider* c : physics().OverlapSphere({0, 1, -1}, 1.5f, notTheShooter)) EXPECT_NE(&c->object(), shooter);
}

TEST_F(QueriesTest, MovedAndEditedCollidersAreSeen) {
  SceneObject* wall = world.FindByName("Wall");
  wall->SetPosition({0, 1, 20});
  physics().SyncTransforms();
  EXPECT_NEAR(physics().Raycast({0, 1, 0}, {0, 0, 1}, kInfinity, LayerBit(8))->distance, 19.5f, 0.02f);
  wall->GetBehaviour<BoxCollider>()->size = {4, 4, 9};
  physics().SyncTransforms();
  EXPECT_NEAR(physics().Raycast({0, 1, 0}, {0, 0, 1}, kInfinity, LayerBit(8))->distance, 15.5f, 0.02f);
  wall->SetLayer(3);
  physics().SyncTransforms();
  EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, 0, 1}, kInfinity, LayerBit(8)).has_value());
  // Disabling has to take effect at once: no sync comes between this and the ray.
  wall->GetBehaviour<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, 0, 1}, kInfinity, LayerBit(3)).has_value());
}

// The hit names the door as the object but the parent's rigidbody as the body. The door's middle
// is at z = 1, so its face at 1.1 is 3.9 from the ray's start.
TEST_F(QueriesTest, ChildCollidersBelongToTheParentsBody) {
  SceneObject* car = world.CreateObject("CarBody");
  car->SetPosition({10, 1, 0});
  car->AddBehaviour<Rigidbody>()->isKinematic = true;
  SceneObject* door = world.CreateObject("Door", car);
  door->SetLocalPosition({0, 0, 1});
  door->SetLayer(4);
  door->AddBehaviour<BoxCollider>()->size = {1, 1, 0.2f};
  auto hit = physics().Raycast({10, 1, 5}, {0, 0, -1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, door);
  EXPECT_EQ(hit->rigidbody, car->GetBehaviour<Rigidbody>());
  EXPECT_NEAR(hit->distance, 3.9f, 0.02f);
  // The mask is tested against the door's own layer, not that of the object holding the rigidbody.
  EXPECT_FALSE(physics().Raycast({10, 1, 5}, {0, 0, -1}, kInfinity, AllLayersExcept(4)).has_value());
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

TEST_F(PhysicsTest, DebugLinesOutlineEveryCollider) {
  Box("Crate", {0, 0, 0}, {1, 1, 1});
  std::vector<DebugLine> lines;
  physics().AppendDebugLines(lines);
  ASSERT_EQ(lines.size(), 12u);  // a box's edges
  for (const DebugLine& l : lines) EXPECT_NEAR(glm::length(l.end - l.start), 1, 1e-4f);
  Ball("Ball", {3, 0, 0}, 0.5f);
  // AppendDebugLines adds to the vector, so the crate's first 12 lines would otherwise be counted
  // twice.
  lines.clear();
  physics().AppendDebugLines(lines);
  // 48 lines make three circles of 16 segments.
  EXPECT_EQ(lines.size(), 12u + 48u);  // and three circles of a sphere
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Rays are cut to the bounds of what is there; a body the simulation carries beyond them, or a collider
// that leaves, must not be lost to that cut.
TEST_F(PhysicsTest, RaysFollowWhatMovesOutOfTheOldBounds) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject* ball = Ball("Ball", {0, 1, 0}, 0.5f);
  auto* rb = ball->GetBehaviour<Rigidbody>();
  // Without gravity the ball stays at height 1, on the line of the ray cast later.
  rb->useGravity = false;
  // 200 units per second over 10 steps of 0.02 s gives the 40 units; the check for 30 leaves some
  // slack.
  rb->AddForce({0, 0, 200}, ForceMode::VelocityChange);
  Steps(10);  // 40 units away, far beyond the floor
  float z = ball->position().z;
  ASSERT_GT(z, 30);
  auto hit = physics().Raycast({0, 1, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object, ball);
  world.DestroyImmediate(ball);
  EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 100).has_value());
  // Removing the far ball must not cost the floor its place in the bounds.
  EXPECT_EQ(physics().Raycast({0, 5, 0}, {0, -1, 0})->object->name(), "Floor");
}

}  // namespace
}  // namespace hc::test
