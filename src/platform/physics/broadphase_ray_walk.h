#pragma once
// The one place that reads Bullet's broadphase trees directly (its two sets, their nodes and boxes), so
// a Bullet upgrade that changes them touches this file alone. Everything else goes through Bullet's
// public calls.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hc {

// The slab test of one ray against boxes: the fraction of the ray at which it enters a box.
struct RaySlab {
  float origin[3], inv[3];
  bool flat[3];
  RaySlab(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
      float d = float(b[i] - a[i]);
      origin[i] = float(a[i]);
      flat[i] = std::fabs(d) < 1e-12f;
      inv[i] = flat[i] ? 0.0f : 1.0f / d;
    }
  }
  bool Enters(const btVector3& lo, const btVector3& hi, float& enter) const {
    enter = 0;
    float leave = 1;
    for (int i = 0; i < 3; ++i) {
      if (flat[i]) {
        if (origin[i] < float(lo[i]) || origin[i] > float(hi[i])) return false;
        continue;
      }
      float t0 = (float(lo[i]) - origin[i]) * inv[i], t1 = (float(hi[i]) - origin[i]) * inv[i];
      enter = std::max(enter, std::min(t0, t1));
      leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave;
  }
};

// The walk's stack: a fixed block that covers any tree of sensible depth, spilling to the heap beyond
// it (the walk is correct in any visiting order; the order only decides how much it prunes). A growing
// vector here kept the walk from being inlined.
class RayStack {
 public:
  struct Entry {
    float enter;
    const btDbvtNode* node;
  };
  void Clear() {
    n_ = 0;
    spill_.clear();
  }
  bool Empty() const { return n_ == 0 && spill_.empty(); }
  void Push(float enter, const btDbvtNode* node) {
    if (n_ < kCapacity) stack_[n_++] = {enter, node};
    else spill_.push_back({enter, node});
  }
  Entry Pop() {
    if (!spill_.empty()) {
      Entry e = spill_.back();
      spill_.pop_back();
      return e;
    }
    return stack_[--n_];
  }

 private:
  static constexpr int kCapacity = 128;
  Entry stack_[kCapacity];
  int n_ = 0;
  std::vector<Entry> spill_;
};

// Visits the broadphase proxies whose tree boxes the ray from `a` to `b` enters: the tree of resting
// proxies first (buildings stop most rays early), then the moving ones, each nearer child first.
// `passBy(enter)` prunes a box entered at that fraction with everything inside it; `leaf(proxy)` gets
// each proxy reached.
template <class Leaf, class PassBy>
void WalkBroadphaseRay(const btDbvtBroadphase& broadphase, const RaySlab& slab, RayStack& stack, Leaf&& leaf,
                       PassBy&& passBy) {
  for (int set : {1, 0}) {
    const btDbvt& tree = broadphase.m_sets[set];
    float enter;
    if (!tree.m_root || !slab.Enters(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), enter)) continue;
    stack.Clear();
    stack.Push(enter, tree.m_root);
    while (!stack.Empty()) {
      RayStack::Entry top = stack.Pop();
      if (passBy(top.enter)) continue;
      const btDbvtNode* node = top.node;
      if (node->isinternal()) {
        float e0, e1;
        bool in0 = slab.Enters(node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs(), e0);
        bool in1 = slab.Enters(node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs(), e1);
        // The nearer child goes on top.
        if (in0 && in1 && e0 < e1) {
          stack.Push(e1, node->childs[1]);
          stack.Push(e0, node->childs[0]);
        } else {
          if (in0) stack.Push(e0, node->childs[0]);
          if (in1) stack.Push(e1, node->childs[1]);
        }
        continue;
      }
      leaf(static_cast<const btBroadphaseProxy*>(node->data));
    }
  }
}

}  // namespace hc
