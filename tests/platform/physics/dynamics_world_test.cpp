// The dynamics world that leaves resting static objects out of its passes steps exactly as Bullet's own:
// the same scene churned the same way (objects added, removed, put to rest and woken, bodies falling onto
// static boxes, kinematic bodies pushing through them) in both, every pose equal to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/physics/dynamics_world.h"
#include "platform/random.h"

namespace hc::test {
namespace {

template <class World>
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{0.4f};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  Scene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
  }
  ~Scene() {
    for (auto& b : bodies)
      if (b) world.removeRigidBody(b.get());
    for (auto& s : statics)
      if (s) world.removeCollisionObject(s.get());
  }
  void AddStatic(const btVector3& at, bool resting) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&box);
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get(), 1, -1);
    Rest(o.get(), resting);
    statics.push_back(std::move(o));
  }
  void Rest(btCollisionObject* o, bool resting) {
    o->forceActivationState(resting ? ISLAND_SLEEPING : ACTIVE_TAG);
    if constexpr (std::is_same_v<World, DynamicsWorld>) world.Restate(o);
  }
  void AddBody(const btVector3& at, bool kinematic) {
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, &ball, btVector3(0.1f, 0.1f, 0.1f));
    auto b = std::make_unique<btRigidBody>(info);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    if (kinematic) {
      b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    world.addRigidBody(b.get(), 1, -1);
    if (kinematic) b->forceActivationState(DISABLE_DEACTIVATION);
    bodies.push_back(std::move(b));
  }
};

bool SameBits(const btTransform& a, const btTransform& b) {
  btTransformFloatData x, y;
  a.serializeFloat(x);
  b.serializeFloat(y);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

TEST(DynamicsWorld, StepsAsBulletsOwnWorldWhateverRestsOrLeaves) {
  Scene<btDiscreteDynamicsWorld> plain;
  Scene<DynamicsWorld> ours;
  Random rnd(77);
  auto both = [&](auto&& f) {
    f(plain);
    f(ours);
  };
  // A floor of static boxes, most of them resting; bodies dropped onto it.
  for (int x = 0; x < 12; ++x)
    for (int z = 0; z < 12; ++z) {
      const bool resting = rnd.Range(0, 4) != 0;
      both([&](auto& s) { s.AddStatic(btVector3(float(x), 0, float(z)), resting); });
    }
  for (int step = 0; step < 400; ++step) {
    const int what = rnd.Range(0, 12);
    const float x = rnd.Range(0.0f, 11.0f), z = rnd.Range(0.0f, 11.0f);
    const size_t pickStatic = size_t(rnd.Range(0, int(plain.statics.size())));
    const size_t pickBody = plain.bodies.empty() ? 0 : size_t(rnd.Range(0, int(plain.bodies.size())));
    if (what == 0) both([&](auto& s) { s.AddBody(btVector3(x, 3, z), false); });
    if (what == 1) both([&](auto& s) { s.AddBody(btVector3(x, 0.9f, z), true); });
    const bool resting = rnd.Range(0, 2) == 0;
    if (what == 2) both([&](auto& s) { s.AddStatic(btVector3(x, 0.5f, z), resting); });
    if (what == 3 && plain.statics[pickStatic])  // a static object leaves: Bullet moves its last one into its place
      both([&](auto& s) {
        s.world.removeCollisionObject(s.statics[pickStatic].get());
        s.statics[pickStatic].reset();
      });
    if (what == 4 && !plain.bodies.empty() && plain.bodies[pickBody])
      both([&](auto& s) {
        s.world.removeRigidBody(s.bodies[pickBody].get());
        s.bodies[pickBody].reset();
      });
    if (what == 5 && plain.statics[pickStatic]) {
      const bool rest = plain.statics[pickStatic]->getActivationState() != ISLAND_SLEEPING;
      both([&](auto& s) { s.Rest(s.statics[pickStatic].get(), rest); });
    }
    // Kinematic bodies sweep across the floor.
    both([&](auto& s) {
      for (auto& b : s.bodies)
        if (b && b->isKinematicObject()) {
          btTransform t = b->getWorldTransform();
          t.setOrigin(t.getOrigin() + btVector3(0.05f, 0, 0.03f));
          b->setWorldTransform(t);
        }
      s.world.stepSimulation(0.02f, 0, 0.02f);
    });
    ASSERT_TRUE(ours.world.AwakeListIsExact()) << "step " << step;
    ASSERT_EQ(plain.bodies.size(), ours.bodies.size());
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
      if (!plain.bodies[i]) continue;
      ASSERT_TRUE(SameBits(plain.bodies[i]->getWorldTransform(), ours.bodies[i]->getWorldTransform()))
          << "body " << i << " at step " << step;
      ASSERT_EQ(plain.bodies[i]->getActivationState(), ours.bodies[i]->getActivationState());
    }
  }
  // The scene did what it is for: bodies resting on static boxes, some of them asleep.
  EXPECT_GT(ours.dispatcher.getNumManifolds(), 0);
  EXPECT_LT(ours.world.awake().size(), size_t(ours.world.getNumCollisionObjects()));
}

}  // namespace
}  // namespace hc::test
