#include <algorithm>

#include "platform/physics/physics_internal.h"

// The broadphase's pairs, known by object.
namespace hc {

std::vector<btBroadphaseProxy*>* PairCache::PartnersOf(const btBroadphaseProxy* p) {
  const int slot = static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex2();
  return slot >= 0 ? &partners_[size_t(slot)] : nullptr;
}

std::vector<btBroadphaseProxy*>& PairCache::MakePartners(const btBroadphaseProxy* p) {
  auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex2() < 0) {
    int slot;
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = int(partners_.size());
      partners_.emplace_back();
    }
    o->setUserIndex2(slot);
  }
  return partners_[size_t(o->getUserIndex2())];
}

void PairCache::Unlink(const btBroadphaseProxy* p, const btBroadphaseProxy* partner) {
  std::vector<btBroadphaseProxy*>* list = PartnersOf(p);
  if (!list) return;
  // From the back: the pairs made last (a shot's) go first.
  for (size_t i = list->size(); i-- > 0;)
    if ((*list)[i] == partner) {
      (*list)[i] = list->back();
      list->pop_back();
      return;
    }
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
  if (getNumOverlappingPairs() != before) {
    MakePartners(a).push_back(b);
    MakePartners(b).push_back(a);
  }
  return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
  if (getNumOverlappingPairs() != before) {
    Unlink(a, b);
    Unlink(b, a);
  }
  return info;
}

void PairCache::PairsInOrder(btBroadphaseProxy* proxy, const std::vector<btBroadphaseProxy*>& partners) {
  order_.clear();
  const btBroadphasePair* first = getOverlappingPairArrayPtr();
  for (btBroadphaseProxy* other : partners)
    if (const btBroadphasePair* pair = findPair(proxy, other)) order_.emplace_back(int(pair - first), other);
  std::sort(order_.begin(), order_.end());
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::vector<btBroadphaseProxy*>* partners = PartnersOf(proxy);
  if (!partners || partners->empty()) return;
  // Bullet's walk cleans them in the array's order; cleaning moves no pair.
  PairsInOrder(proxy, *partners);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  for (const auto& [index, other] : order_) cleanOverlappingPair(pairs[index], dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  std::vector<btBroadphaseProxy*>* partners = PartnersOf(proxy);
  if (!partners) return;
  if (!partners->empty()) {
    // Bullet's walk goes up the array and removes each pair it meets by moving the last pair into its
    // place, which it then looks at again: the proxy's pairs go lowest place first, and one of them moved
    // from the end into the place just emptied goes next.
    PairsInOrder(proxy, *partners);
    size_t front = 0, back = order_.size();
    while (front < back) {
      const auto [index, other] = order_[front];
      const int last = getNumOverlappingPairs() - 1;
      removeOverlappingPair(proxy, other, dispatcher);
      if (index != last && back - 1 > front && order_[back - 1].first == last) {
        order_[front] = {index, order_[back - 1].second};
        --back;
      } else {
        ++front;
      }
    }
  }
  // The proxy is going: its slot is free for the next object that pairs.
  auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
  partners->clear();
  freeSlots_.push_back(o->getUserIndex2());
  o->setUserIndex2(-1);
}

}  // namespace hc
