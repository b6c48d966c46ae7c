#pragma once
// Bullet's dynamics world with its passes over every collision object cut down to the objects they can
// change. A city keeps tens of thousands of colliders that rest where they were placed (static objects
// asleep); at every step Bullet still visits each of them to save kinematic state, refresh boxes, number the
// simulation islands and store their tags, and for a resting static object every one of those visits does
// nothing (or writes what it wrote the step before). This world keeps the objects that are not such a
// resting static object in a list in Bullet's own order of its object array, and the passes walk that list:
// the same calls in the same order, so a step comes out exactly as Bullet's own.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace hc {

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);

  void addCollisionObject(btCollisionObject* o, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void removeRigidBody(btRigidBody* body) override;

  // To be called after the activation state or the flags of an object in the world were changed.
  void Restate(btCollisionObject* o);

  // The objects the passes walk, in the order of Bullet's object array.
  const std::vector<btCollisionObject*>& awake() const { return awake_; }
  // Whether the list holds exactly the objects of Bullet's array that are not resting static objects, in
  // its order (a walk of every object, for tests).
  bool AwakeListIsExact() const;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void updateAabbs() override;

 private:
  static bool Rests(const btCollisionObject* o) {
    return o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING;
  }
  bool InWorld(const btCollisionObject* o) const;
  // Where the object stands in the list, or where it would go (by its place in Bullet's array).
  std::vector<btCollisionObject*>::iterator Place(const btCollisionObject* o);
  bool Listed(const btCollisionObject* o);
  // Takes the object out of Bullet's array through `remove`, keeping the list in step with the array's
  // swap of its last object into the freed place.
  template <class Remove>
  void Removing(btCollisionObject* o, Remove&& remove);
  // What the island passes would have written into a resting static object.
  static void AsIslandsLeaveIt(btCollisionObject* o);

  std::vector<btCollisionObject*> awake_;
};

}  // namespace hc
