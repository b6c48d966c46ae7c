#pragma once
// Bullet's tree broadphase with its pair search cut down to what can pair. Bullet looks for the pairs of
// every collision object that moves, in both its trees; but here a pair needs a dynamic body with solid
// colliders on one side (static and kinematic colliders never pair with each other, triggers and bodies
// without solid colliders with nothing). A crowd of soldiers, each with a moving box and a trigger,
// packed round the hero, made every move meet every neighbour in the trees only to be turned down by the
// filter: the cost grew with the crowd's density as well as with its size.
//
// So each collision object has a role: a body that starts pairs (dynamic, with solid colliders), a
// partner that pairs only with those, or none. The starters are also kept in a small tree of their own:
// a starter whose box moves searches Bullet's two trees as before, a partner searches only the starters'
// tree, and the rest search nothing. Bullet's trees keep every object, so rays and box tests see them as
// before. Like the ray walk (broadphase_ray_walk.h), this reads Bullet's trees and proxies directly.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace hc {

struct PhysicsImpl;

enum class PairRole : uint8_t { None, Partner, Starter };

class PairBroadphase : public btDbvtBroadphase {
 public:
  PairBroadphase(btOverlappingPairCache* cache, PhysicsImpl* impl);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // A body's role may have changed (it gained or lost its solid colliders): it joins or leaves the
  // starters and looks for the pairs it can have now at once.
  void RoleMayHaveChanged(btBroadphaseProxy* proxy, btDispatcher* dispatcher);
  size_t starterCount() const { return size_t(starters_.m_leaves); }

 private:
  // Adds the pairs of `proxy` with what its role lets it pair with. `fresh`: just created, searched with
  // its box as Bullet searches at creation; else with its tree node, as Bullet searches after a move.
  void Search(btDbvtProxy* proxy, PairRole role, bool fresh);
  // Keeps the proxy's node in the starters' tree in step with its node in Bullet's trees.
  void PlaceStarter(btDbvtProxy* proxy);
  void DropStarter(btDbvtProxy* proxy);
  btDbvt starters_;
  std::vector<const btDbvtNode*> nodes_;  // reused by calculateOverlappingPairs
  PhysicsImpl* impl_;
};

}  // namespace hc
