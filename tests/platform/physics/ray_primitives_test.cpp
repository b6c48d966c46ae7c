// Ray casts answer boxes, spheres, capsules and compounds of them with exact tests of their own; Bullet's
// general convex ray test is the reference they must agree with.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_fixture.h"
#include "platform/physics/physics_internal.h"
#include "platform/random.h"

namespace hc::test {
namespace {

// The reference path for the duration of a scope.
struct BulletRays {
  BulletRays() { gBulletRayTests = true; }
  ~BulletRays() { gBulletRayTests = false; }
};

class RayPrimitivesTest : public PhysicsTest {
 protected:
  Random rnd{20240611};
  std::vector<SceneObject*> targets;

  Vec3 Point(float extent) { return {rnd.Range(-extent, extent), rnd.Range(-extent, extent), rnd.Range(-extent, extent)}; }
  Quat Turn() { return QuatFromEuler({rnd.Range(0.0f, 360.0f), rnd.Range(0.0f, 360.0f), rnd.Range(0.0f, 360.0f)}); }
  Vec3 Scale() { return {rnd.Range(0.4f, 2.5f), rnd.Range(0.4f, 2.5f), rnd.Range(0.4f, 2.5f)}; }

  // One collider of a random kind; `axisAligned` keeps the object unrotated, as the city's buildings are.
  Collider* AddShape(SceneObject* o) {
    Collider* c = nullptr;
    switch (rnd.Range(0, 3)) {
      case 0: {
        auto* b = o->AddBehaviour<BoxCollider>();
        b->size = {rnd.Range(0.1f, 4.0f), rnd.Range(0.1f, 4.0f), rnd.Range(0.1f, 4.0f)};
        c = b;
        break;
      }
      case 1: {
        auto* s = o->AddBehaviour<SphereCollider>();
        s->radius = rnd.Range(0.1f, 2.0f);
        c = s;
        break;
      }
      default: {
        auto* k = o->AddBehaviour<CapsuleCollider>();
        k->radius = rnd.Range(0.1f, 1.0f);
        k->height = rnd.Range(0.0f, 5.0f);  // shorter than the diameter: a sphere
        k->direction = CapsuleDirection(rnd.Range(0, 3));
        c = k;
        break;
      }
    }
    if (rnd.Value() < 0.3f) c->center = Point(0.8f);
    return c;
  }

  void BuildScene() {
    for (int i = 0; i < 150; ++i) {
      SceneObject* o = world.CreateObject("Static" + std::to_string(i));
      o->SetPosition(Point(25));
      if (rnd.Value() < 0.7f) o->SetRotation(Turn());
      if (rnd.Value() < 0.6f) o->SetLocalScale(Scale());
      o->SetLayer(rnd.Range(0, 4));
      AddShape(o)->isTrigger = rnd.Value() < 0.2f;
      targets.push_back(o);
    }
    // Bodies: several colliders on offset, turned and scaled children make one compound; a single
    // offset collider makes a compound of one.
    for (int i = 0; i < 25; ++i) {
      SceneObject* body = world.CreateObject("Body" + std::to_string(i));
      body->SetPosition(Point(25));
      body->SetRotation(Turn());
      body->SetLayer(rnd.Range(0, 4));
      int parts = i % 5 == 0 ? 1 : rnd.Range(2, 5);
      for (int j = 0; j < parts; ++j) {
        SceneObject* part = world.CreateObject("Body" + std::to_string(i) + "." + std::to_string(j), body);
        part->SetLocalPosition(Point(2) + Vec3(0.5f, 0, 0));
        part->SetLocalRotation(Turn());
        if (rnd.Value() < 0.5f) part->SetLocalScale(Scale());
        if (rnd.Value() < 0.5f) part->SetLayer(rnd.Range(0, 4));
        AddShape(part)->isTrigger = rnd.Value() < 0.15f;
        targets.push_back(part);
      }
      auto* rb = body->AddBehaviour<Rigidbody>();
      rb->isKinematic = true;
    }
    physics().SyncTransforms();
  }

  LayerMask Mask() {
    int layer = rnd.Range(0, 4);
    switch (rnd.Range(0, 4)) {
      case 0: return LayerBit(layer);
      case 1: return AllLayersExcept(layer);
      case 2: return LayerBit(layer) | LayerBit((layer + 1) % 4);
      default: return kAllLayers;
    }
  }
};

std::string Describe(const std::optional<RaycastHit>& h) {
  if (!h) return "no hit";
  return h->object->name() + " at " + std::to_string(h->distance);
}

// Bullet's general ray test stops once the ray comes within 1 cm of a shape (its GJK loop ends at a
// squared distance of 1e-4): it reports hits early, by up to a few centimetres for a ray at a shallow
// angle, takes rays that graze a shape for hits and, near an edge, gives a normal blending the faces.
// The exact tests must agree with it to that resolution; the table below checks them to 1e-4.
TEST_F(RayPrimitivesTest, ExactTestsAgreeWithBulletsRayTest) {
  BuildScene();
  int hits = 0, same = 0, grazes = 0, close = 0, edges = 0;
  for (int i = 0; i < 6000; ++i) {
    // Mostly aimed near a collider, so most rays hit something after passing others.
    Vec3 from = Point(35);
    Vec3 aim = rnd.Value() < 0.8f ? targets[size_t(rnd.Range(0, int(targets.size())))]->position() + Point(1.5f)
                                  : Point(35);
    Vec3 dir = aim - from;
    if (glm::length(dir) < 1e-3f) continue;
    dir = glm::normalize(dir);
    float dist = rnd.Value() < 0.2f ? kInfinity : rnd.Range(1.0f, 90.0f);
    LayerMask mask = Mask();
    QueryTriggers triggers = rnd.Value() < 0.5f ? QueryTriggers::Collide : QueryTriggers::Ignore;
    const SceneObject* ignore = rnd.Value() < 0.1f ? targets[size_t(rnd.Range(0, int(targets.size())))] : nullptr;
    auto cast = [&] {
      return ignore ? physics().RaycastIgnoring(*ignore, from, dir, dist, mask, triggers)
                    : physics().Raycast(from, dir, dist, mask, triggers);
    };
    std::optional<RaycastHit> reference;
    {
      BulletRays bullet;
      reference = cast();
    }
    std::optional<RaycastHit> exact = cast();
    SCOPED_TRACE("ray " + std::to_string(i) + ": Bullet " + Describe(reference) + ", exact " + Describe(exact));
    if (exact) {
      ++hits;
      EXPECT_NEAR(glm::length(exact->normal), 1.0f, 1e-5f);
      EXPECT_LT(glm::dot(exact->normal, dir), 0.0f);
      EXPECT_EQ(exact->rigidbody, exact->collider->attachedRigidbody());
    }
    if (!reference && !exact) continue;
    if (reference && exact && reference->collider == exact->collider) {
      ++same;
      // Bullet stops short of the surface, never beyond it.
      EXPECT_GE(exact->distance, reference->distance - 1e-4f);
      EXPECT_LT(exact->distance - reference->distance, 0.1f);
      if (glm::dot(exact->normal, reference->normal) < 0.99f) ++edges;
      if (glm::length(reference->point - exact->point) < 1e-4f) ++close;
      continue;
    }
    // A different answer only where Bullet took a ray passing within its reach for a hit: its point is
    // near that collider but not on it, and the exact answer lies beyond.
    ASSERT_TRUE(reference.has_value()) << "a hit Bullet does not see";
    ++grazes;
    if (exact) {
      EXPECT_GT(exact->distance, reference->distance);
    }
  }
  EXPECT_GT(hits, 2000);          // the comparison covers real hits, not only misses
  EXPECT_LT(grazes, hits / 50);   // the answers differ only for the odd grazing ray
  EXPECT_LT(edges, same / 20);    // and the normal only near an edge
  EXPECT_GT(close, same / 4);     // head-on faces come out the same to the last digits
}

// A cast for all hits and one for the nearest take the same narrow phase: the first of all the hits is
// the nearest hit, to the last digit, and the rest follow it in order of distance.
TEST_F(RayPrimitivesTest, FirstOfAllHitsIsTheNearestHit) {
  BuildScene();
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    Vec3 from = Point(35);
    Vec3 dir = targets[size_t(rnd.Range(0, int(targets.size())))]->position() + Point(1.5f) - from;
    if (glm::length(dir) < 1e-3f) continue;
    dir = glm::normalize(dir);
    float dist = rnd.Value() < 0.2f ? kInfinity : rnd.Range(1.0f, 90.0f);
    LayerMask mask = Mask();
    QueryTriggers triggers = rnd.Value() < 0.5f ? QueryTriggers::Collide : QueryTriggers::Ignore;
    std::optional<RaycastHit> nearest = physics().Raycast(from, dir, dist, mask, triggers);
    std::vector<RaycastHit> all = physics().RaycastAll(from, dir, dist, mask, triggers);
    SCOPED_TRACE("ray " + std::to_string(i) + ": nearest " + Describe(nearest));
    ASSERT_EQ(all.empty(), !nearest.has_value());
    if (!nearest) continue;
    ++hits;
    EXPECT_EQ(all[0].collider, nearest->collider);
    EXPECT_EQ(all[0].distance, nearest->distance);
    EXPECT_EQ(all[0].normal, nearest->normal);
    EXPECT_EQ(all[0].rigidbody, nearest->rigidbody);
    for (size_t k = 1; k < all.size(); ++k) {
      EXPECT_LE(all[k - 1].distance, all[k].distance);
    }
  }
  EXPECT_GT(hits, 150);
}

struct ExactCase {
  const char* name;
  Vec3 from, dir;
  const char* expect;  // object hit, or "" for none
  float distance;
  Vec3 normal;
};

TEST_F(RayPrimitivesTest, HitsLieExactlyOnTheSurface) {
  SceneObject* box = world.CreateObject("Turned box");
  box->SetEulerAngles({0, 45, 0});
  box->AddBehaviour<BoxCollider>()->size = {2, 2, 2};
  SceneObject* ball = world.CreateObject("Squashed ball");
  ball->SetPosition({0, 0, 10});
  ball->SetLocalScale({1, 2, 0.5f});  // the largest scale sets the radius: 1
  ball->AddBehaviour<SphereCollider>()->radius = 0.5f;
  SceneObject* pole = world.CreateObject("Pole");
  pole->SetPosition({10, 0, 5});
  auto* up = pole->AddBehaviour<CapsuleCollider>();
  up->radius = 0.5f;
  up->height = 3;
  SceneObject* bar = world.CreateObject("Bar");
  bar->SetPosition({0, 0, -5});
  auto* across = bar->AddBehaviour<CapsuleCollider>();
  across->height = 4;
  across->direction = CapsuleDirection::X;
  SceneObject* rail = world.CreateObject("Rail");
  rail->SetPosition({-10, 0, 0});
  rail->SetLocalScale({1, 1, 2});
  auto* along = rail->AddBehaviour<CapsuleCollider>();
  along->radius = 0.25f;
  along->direction = CapsuleDirection::Z;  // 4 long once scaled
  SceneObject* car = world.CreateObject("Car");
  car->SetPosition({0, 0, 20});
  car->SetEulerAngles({0, 90, 0});
  SceneObject* cab = world.CreateObject("Cab", car);
  cab->SetLocalPosition({0, 0, 2});  // (2, 0, 20) once turned
  cab->AddBehaviour<BoxCollider>();
  car->AddBehaviour<SphereCollider>()->radius = 0.5f;
  car->AddBehaviour<Rigidbody>()->isKinematic = true;
  physics().SyncTransforms();

  const float r2 = std::sqrt(0.5f);
  const ExactCase cases[] = {
      {"turned box, on a face", {-5, 0, -0.3f}, {1, 0, 0}, "Turned box", 5.3f - std::sqrt(2.0f), {-r2, 0, -r2}},
      {"ball off its centre", {0, 0.6f, 0.5f}, {0, 0, 1}, "Squashed ball", 8.7f, {0, 0.6f, -0.8f}},
      {"capsule side", {10, 0.9f, 0}, {0, 0, 1}, "Pole", 4.5f, {0, 0, -1}},
      {"capsule cap", {10, 5, 5}, {0, -1, 0}, "Pole", 3.5f, {0, 1, 0}},
      {"capsule cap off its axis", {10.3f, 5, 5}, {0, -1, 0}, "Pole", 3.6f, {0.6f, 0.8f, 0}},
      {"capsule along X, end on", {-5, 0, -5}, {1, 0, 0}, "Bar", 3, {-1, 0, 0}},
      {"capsule along Z, scaled", {-10, 0, -10}, {0, 0, 1}, "Rail", 8, {0, 0, -1}},
      {"compound child with an offset", {2, 0, 15}, {0, 0, 1}, "Cab", 4.5f, {0, 0, -1}},
      {"compound's other child", {0, 0, 15}, {0, 0, 1}, "Car", 4.5f, {0, 0, -1}},
      {"starting inside the box", {0.2f, 0.5f, 0}, {0, 1, 0}, "", 0, {}},
      {"starting inside the capsule", {10, 1.2f, 5}, {0, 1, 0}, "", 0, {}},
      {"passing just beside the ball", {1.001f, 0, 5}, {0, 0, 1}, "", 0, {}},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = physics().Raycast(c.from, c.dir, 9);
    if (!*c.expect) {
      EXPECT_FALSE(hit.has_value()) << Describe(hit);
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), c.expect);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_LT(glm::length(hit->point - (c.from + c.dir * c.distance)), 1e-4f);
    EXPECT_LT(glm::length(hit->normal - c.normal), 1e-4f);
  }
  EXPECT_EQ(physics().Raycast({2, 0, 15}, {0, 0, 1}, 9)->rigidbody, car->GetBehaviour<Rigidbody>());
}

}  // namespace
}  // namespace hc::test
