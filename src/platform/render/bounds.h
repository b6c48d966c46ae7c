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
  // The world box around this box carried through a transform (its eight corners, boxed again). Each
  // corner is m * (corner, 1) summed as glm sums it, (m0 x + m1 y) + (m2 z + m3), from the column products
  // the corners share: the same box to the bit as carrying every corner through the matrix.
  Bounds Transformed(const Mat4& m) const {
    const Vec3 e = extents();
    const Vec3 m0(m[0]), m1(m[1]), m2(m[2]), m3(m[3]);
    const Vec3 xs[2] = {m0 * (center.x - e.x), m0 * (center.x + e.x)};
    const Vec3 ys[2] = {m1 * (center.y - e.y), m1 * (center.y + e.y)};
    const Vec3 zs[2] = {m2 * (center.z - e.z) + m3, m2 * (center.z + e.z) + m3};
    const Vec3 xy[4] = {xs[0] + ys[0], xs[1] + ys[0], xs[0] + ys[1], xs[1] + ys[1]};
    Vec3 lo = xy[0] + zs[0], hi = lo;
    for (int i = 1; i < 8; ++i) {
      const Vec3 w = xy[i & 3] + zs[i >> 2];
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    return FromMinMax(lo, hi);
  }
};

}  // namespace hc
