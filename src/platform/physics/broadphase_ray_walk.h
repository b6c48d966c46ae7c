#pragma once
// One of the two places that read Bullet's broadphase trees directly (its two sets, their nodes and
// boxes), with the pair search (pair_broadphase.*), so a Bullet upgrade that changes them touches these
// alone. Everything else goes through Bullet's public calls.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hc {

// The slab test of one ray against boxes: the fraction of the ray at which it enters a box. Free of
// branches: an axis the ray does not move along gets a huge reciprocal, so a box it lies outside of on
// that axis comes out as entered after it is left.
struct RaySlab {
  float origin[3], inv[3];
  RaySlab(const btVector3& a, const btVector3& b) {
    for (int i = 0; i < 3; ++i) {
      float d = float(b[i] - a[i]);
      origin[i] = float(a[i]);
      inv[i] = std::fabs(d) < 1e-12f ? std::copysign(1e30f, d) : 1.0f / d;
    }
  }
  bool Enters(const btVector3& lo, const btVector3& hi, float& enter) const {
    float t0x = (float(lo[0]) - origin[0]) * inv[0], t1x = (float(hi[0]) - origin[0]) * inv[0];
    float t0y = (float(lo[1]) - origin[1]) * inv[1], t1y = (float(hi[1]) - origin[1]) * inv[1];
    float t0z = (float(lo[2]) - origin[2]) * inv[2], t1z = (float(hi[2]) - origin[2]) * inv[2];
    float e = std::max(std::max(std::min(t0x, t1x), std::min(t0y, t1y)), std::max(std::min(t0z, t1z), 0.0f));
    float l = std::min(std::min(std::max(t0x, t1x), std::max(t0y, t1y)), std::min(std::max(t0z, t1z), 1.0f));
    enter = e;
    return e <= l;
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
    else Spill({enter, node});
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
  [[gnu::noinline]] void Spill(const Entry& e) { spill_.push_back(e); }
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
