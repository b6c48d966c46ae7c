#pragma once
// Axis-aligned boxes: a renderer's extent in its own space and in the world.
#include <array>

#include "platform/math.h"

namespace hc {

struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};

  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  bool Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
  }
  void Encapsulate(const Vec3& p) {
    Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    size = hi - lo;
  }
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  // The world box around this box carried through a transform (its eight corners, boxed again).
  Bounds Transformed(const Mat4& m) const {
    Vec3 e = extents();
    Vec3 lo{0}, hi{0};
    for (int i = 0; i < 8; ++i) {
      Vec3 c = center + Vec3{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
      Vec3 w = Vec3(m * Vec4(c, 1.0f));
      if (i == 0) { lo = hi = w; continue; }
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    return FromMinMax(lo, hi);
  }
};

}  // namespace hc
