/*
 * Keeps awake_ in step with Bullet's object array and runs the per-step passes over it. Adding an
 * object or calling Restate decides whether it belongs in the list, and Removing repairs the order
 * when the array changes. The kinematic, box and island passes then read the list. It must stay
 * sorted by world array index, because Place searches it by halves, and nothing here notices a
 * changed flag or activation state until Restate is called.
 */
#include "platform/physics/dynamics_world.h"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace hc {

namespace {

// Bullet's island passes over the awake list: numbering the objects that merge islands and storing their
// islands' tags, as Bullet's own passes do over every object (a resting static object gets no number and
// keeps the tags they wrote it before).
class AwakeIslands : public btSimulationIslandManager {
 public:
  explicit AwakeIslands(const DynamicsWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
    // Only dynamic objects take a number: a list of dynamic, kinematic, dynamic gives 0, none, 1.
    // The unions join objects by these numbers, so tagging has to come before findUnions.
    int index = 0;
    for (btCollisionObject* o : world_.awake()) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    // This count has to repeat the one in updateActivationState, since the number is the object's
    // element in the union-find. Objects of one island find the same root and so share a tag.
    int index = 0;
    for (btCollisionObject* o : world_.awake()) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        // Bullet's islands find their objects by their place in its array.
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        index++;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  const DynamicsWorld& world_;
};

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The island manager Bullet made is swapped for one walking the awake list, made and owned as Bullet
  // makes and frees its own.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* room = btAlignedAlloc(sizeof(AwakeIslands), 16);
  m_islandManager = new (room) AwakeIslands(*this);
  m_ownsIslandManager = true;
}

bool DynamicsWorld::InWorld(const btCollisionObject* o) const {
  // A valid index alone proves nothing, as the object may hold it in another world, so the slot
  // itself is compared.
  const int i = o->getWorldArrayIndex();
  return i >= 0 && i < m_collisionObjects.size() && m_collisionObjects[i] == o;
}

std::vector<btCollisionObject*>::iterator DynamicsWorld::Place(const btCollisionObject* o) {
  // With listed indices 2, 5 and 9, an object at 7 gets the position of 9, which is where it would
  // be inserted.
  return std::lower_bound(awake_.begin(), awake_.end(), o->getWorldArrayIndex(),
                          [](const btCollisionObject* a, int i) { return a->getWorldArrayIndex() < i; });
}

bool DynamicsWorld::Listed(const btCollisionObject* o) {
  auto it = Place(o);
  return it != awake_.end() && *it == o;
}

// Written once as an object rests, because the passes no longer reach it to do so.
void DynamicsWorld::AsIslandsLeaveIt(btCollisionObject* o) {
  o->setIslandTag(-1);
  o->setCompanionId(-2);
  o->setHitFraction(btScalar(1.));
}

void DynamicsWorld::Restate(btCollisionObject* o) {
  if (!InWorld(o)) return;
  const bool want = !Rests(o);
  auto it = Place(o);
  const bool has = it != awake_.end() && *it == o;
  // Nothing has touched the list since Place, so `it` still fits. Repeated calls change nothing
  // more in the list.
  if (want && !has) awake_.insert(it, o);
  if (!want && has) awake_.erase(it);
  if (!want) AsIslandsLeaveIt(o);
}

template <class Remove>
void DynamicsWorld::Removing(btCollisionObject* o, Remove&& remove) {
  if (!InWorld(o)) {
    remove();
    return;
  }
  // Bullet moves its last object into the freed place.
  btCollisionObject* last = m_collisionObjects[m_collisionObjects.size() - 1];
  // This has to happen before remove(), while the object's array index can still be searched for.
  if (auto it = Place(o); it != awake_.end() && *it == o) awake_.erase(it);
  // The last object has the highest index, so if it is listed at all it is at the back.
  const bool lastListed = last != o && !awake_.empty() && awake_.back() == last;
  remove();
  // Take A, B, C, D with B and D listed. Removing A puts D at index 0, so D is popped and inserted
  // again ahead of B.
  if (lastListed) {
    awake_.pop_back();
    awake_.insert(Place(last), last);
  }
}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  // Bullet goes first, because Restate ignores an object that has no place in the array yet.
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  Restate(o);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  Removing(body, [&] { btDiscreteDynamicsWorld::removeRigidBody(body); });
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
  // Bullet also tracks rigid bodies outside the object array, so they need its own removal for
  // bodies.
  if (btRigidBody* body = btRigidBody::upcast(o)) {
    removeRigidBody(body);
    return;
  }
  Removing(o, [&] { btCollisionWorld::removeCollisionObject(o); });
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (btCollisionObject* o : awake_) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

void DynamicsWorld::updateAabbs() {
  // The list is walked only with this flag off, and then an inactive object keeps its old box even
  // if it was moved.
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (btCollisionObject* o : awake_)
    if (o->isActive()) updateSingleAabb(o);
}

bool DynamicsWorld::AwakeListIsExact() const {
  size_t k = 0;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    const btCollisionObject* o = m_collisionObjects[i];
    if (Rests(o)) continue;
    if (k >= awake_.size() || awake_[k] != o) return false;
    ++k;
  }
  // Catches entries left over at the end, such as a last object that came to rest without a
  // Restate.
  return k == awake_.size();
}

}  // namespace hc
