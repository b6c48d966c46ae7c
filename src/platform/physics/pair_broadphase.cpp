#include "platform/physics/pair_broadphase.h"

#include <algorithm>
#include <utility>

#include "platform/physics/physics_internal.h"

namespace hc {

namespace {
// Adds a pair for each tree node met, as Bullet's own search does: the proxy with the lower id first.
struct PairAdder : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  btDbvtProxy* proxy = nullptr;
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa == pb) return;
    if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
    broadphase->m_paircache->addOverlappingPair(pa, pb);
    ++broadphase->m_newpairs;
  }
  void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
};

BodyRecord* BodyOf(const btBroadphaseProxy* p) {
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  return o && o->getUserIndex() == kBody ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr;
}

// What the proxy's object can pair with now, from the records: the same judgement as the pair filter's
// (PhysicsImpl::ShouldCollide), less the layers.
PairRole RoleNow(const btBroadphaseProxy* p) {
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (!o) return PairRole::None;
  if (o->getUserIndex() == kStandalone)
    return static_cast<const PhysicsProxy*>(o->getUserPointer())->trigger ? PairRole::None : PairRole::Partner;
  if (const BodyRecord* r = BodyOf(p)) {
    if (r->members.empty()) return PairRole::None;
    return r->isKinematic ? PairRole::Partner : PairRole::Starter;
  }
  return PairRole::None;
}

// The role the broadphase last gave the proxy: a body keeps it in its record (its solid colliders may
// change while it is in the world); a standalone collider's cannot change while it is in the world (a
// collider turned into a trigger or back is taken out and put in again).
PairRole RoleSeen(const btBroadphaseProxy* p) {
  if (const BodyRecord* r = BodyOf(p)) return r->pairRole;
  return RoleNow(p);
}

// Collects the starters' tree nodes.
struct NodeList : btDbvt::ICollide {
  std::vector<const btDbvtNode*>* out = nullptr;
  void Process(const btDbvtNode* n) override { out->push_back(n); }
};
}  // namespace

PairBroadphase::PairBroadphase(btOverlappingPairCache* cache, PhysicsImpl* impl)
    : btDbvtBroadphase(cache), impl_(impl) {
  // Bullet's own searches after a move or a creation run only when they are not deferred to collide();
  // deferred, collide() would search the whole of both trees, so it is told otherwise while it runs.
  m_deferedcollide = true;
}

void PairBroadphase::Search(btDbvtProxy* proxy, PairRole role, bool fresh) {
  if (role == PairRole::None) return;
  PairAdder adder;
  adder.broadphase = this;
  adder.proxy = proxy;
  if (role == PairRole::Partner) {
    if (!starters_.m_root) return;
    if (fresh) starters_.collideTV(starters_.m_root, btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), adder);
    else starters_.collideTTpersistentStack(starters_.m_root, proxy->leaf, adder);
    return;
  }
  // A starter pairs with anything that can pair: both trees, in the order Bullet searches them.
  if (fresh) {
    const btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    m_sets[0].collideTV(m_sets[0].m_root, box, adder);
    m_sets[1].collideTV(m_sets[1].m_root, box, adder);
  } else {
    m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, adder);
    m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, adder);
  }
}

void PairBroadphase::PlaceStarter(btDbvtProxy* proxy) {
  BodyRecord* r = BodyOf(proxy);
  if (!r) return;
  if (!r->starterNode) {
    r->starterNode = starters_.insert(proxy->leaf->volume, proxy);
  } else if (NotEqual(r->starterNode->volume, proxy->leaf->volume)) {
    btDbvtVolume v = proxy->leaf->volume;
    starters_.update(r->starterNode, v);
  }
}

void PairBroadphase::DropStarter(btDbvtProxy* proxy) {
  BodyRecord* r = BodyOf(proxy);
  if (!r || !r->starterNode) return;
  starters_.remove(r->starterNode);
  r->starterNode = nullptr;
}

btBroadphaseProxy* PairBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                               void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(
      btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
  const PairRole role = RoleNow(p);
  if (BodyRecord* r = BodyOf(p)) r->pairRole = role;
  if (role == PairRole::Starter) PlaceStarter(p);
  Search(p, role, true);
  return p;
}

void PairBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  DropStarter(static_cast<btDbvtProxy*>(proxy));
  if (BodyRecord* r = BodyOf(proxy)) r->pairRole = PairRole::None;
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void PairBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
  // Bullet marks its pairs for cleaning exactly when the proxy's tree node moved, which is when it
  // would search for new pairs.
  const bool cleanup = m_needcleanup;
  m_needcleanup = false;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  const bool moved = m_needcleanup;
  m_needcleanup = cleanup || moved;
  if (!moved) return;
  auto* p = static_cast<btDbvtProxy*>(proxy);
  const PairRole role = RoleSeen(p);
  if (role == PairRole::Starter) PlaceStarter(p);
  Search(p, role, false);
}

void PairBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Bullet's cleaning of pairs whose boxes parted covers as many pairs as its searches met candidates
  // (a tenth at least), which the cut searches no longer tell: every pair is looked at, so a pair leaves
  // at the first step its boxes are apart, as it did when the searches met many.
  m_newpairs = std::max(m_newpairs, m_paircache->getNumOverlappingPairs());
  m_deferedcollide = false;
  collide(dispatcher);
  m_deferedcollide = true;
  // collide() moves proxies that kept still into the fixed tree, with their exact boxes: a starter's node
  // follows.
  if (starters_.m_root) {
    nodes_.clear();
    NodeList list;
    list.out = &nodes_;
    btDbvt::enumLeaves(starters_.m_root, list);
    for (const btDbvtNode* n : nodes_) PlaceStarter(static_cast<btDbvtProxy*>(n->data));
  }
  performDeferredRemoval(dispatcher);
}

void PairBroadphase::RoleMayHaveChanged(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  BodyRecord* r = BodyOf(proxy);
  if (!r) return;
  const PairRole before = r->pairRole, now = RoleNow(proxy);
  if (now == before) return;
  r->pairRole = now;
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (now == PairRole::Starter) PlaceStarter(p);
  else DropStarter(p);
  // A body that can pair with less than before drops the pairs it had (they would stay until their
  // boxes part) and looks again.
  if (now < before) m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  Search(p, now, false);
}

}  // namespace hc
