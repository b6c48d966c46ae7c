#pragma once
// A small world with helpers to place colliders and bodies, and a behaviour that writes down the
// contact reports its object receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc::test {

class ContactLog : public Behaviour {
 public:
  HC_FIELDS(ContactLog)
  std::vector<std::string>* out = nullptr;
  std::vector<Collision> collisions;
  void Write(const char* what, const Collider& other) {
    if (out) out->push_back(object().name() + ":" + what + ":" + other.object().name());
  }
  void OnTriggerEnter(Collider& o) override { Write("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Write("TriggerStay", o); }
  void OnTriggerExit(Collider& o) override { Write("TriggerExit", o); }
  void OnCollisionEnter(const Collision& c) override { Write("CollisionEnter", *c.collider); collisions.push_back(c); }
  void OnCollisionStay(const Collision& c) override { Write("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Write("CollisionExit", *c.collider); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  std::vector<std::string> log;  // before the world: tearing the world down still reports exits
  World world;

  Physics& physics() { return Physics::Of(world); }

  SceneObject* Box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0, bool trigger = false) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(pos);
    o->SetLayer(layer);
    auto* c = o->AddBehaviour<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    physics().SyncTransforms();
    return o;
  }
  SceneObject* Ball(const std::string& name, Vec3 pos, float radius, bool body = true, int layer = 0) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(pos);
    o->SetLayer(layer);
    o->AddBehaviour<SphereCollider>()->radius = radius;
    if (body) o->AddBehaviour<Rigidbody>();
    return o;
  }
  ContactLog* Listen(SceneObject* o) {
    auto* l = o->AddBehaviour<ContactLog>();
    l->out = &log;
    return l;
  }
  // Leaves the process's slot table with freed slots that come back in descending order, as after a
  // scene was torn down: whatever is made next gets slots in the reverse of its creation order.
  static void ReuseSlotsBackwards() {
    World scratch;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 32; ++i) {
      made.push_back(scratch.CreateObject("Scratch"));
      made.back()->AddBehaviour<BoxCollider>();
    }
    for (SceneObject* o : made) scratch.DestroyImmediate(o);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Tick(0.02f);
  }
  // Log lines seen since the last call, sorted: within one step the order follows collider slots,
  // which tests do not control (TakeInOrder keeps it).
  std::vector<std::string> Take() {
    std::vector<std::string> out = TakeInOrder();
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> TakeInOrder() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

}  // namespace hc::test
