// A renderer's world box is its local box carried through the object's matrix; the pass compares kept boxes
// with fresh ones, so the shortcut taken there must give the very same floats as boxing every corner.
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/random.h"
#include "platform/render/bounds.h"

using namespace hc;

namespace {
Bounds EveryCorner(const Bounds& b, const Mat4& m) {
  Vec3 e = b.extents();
  Vec3 lo{0}, hi{0};
  for (int i = 0; i < 8; ++i) {
    Vec3 c = b.center + Vec3{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
    Vec3 w = Vec3(m * Vec4(c, 1.0f));
    if (i == 0) {
      lo = hi = w;
      continue;
    }
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

bool SameBits(const Bounds& a, const Bounds& b) { return std::memcmp(&a, &b, sizeof(Bounds)) == 0; }
}  // namespace

TEST(Bounds, TransformedIsEveryCornerBoxedToTheBit) {
  Random rnd(11);
  for (int i = 0; i < 2000; ++i) {
    const Bounds local{{rnd.Range(-3.f, 3.f), rnd.Range(-3.f, 3.f), rnd.Range(-3.f, 3.f)},
                       {rnd.Range(0.f, 40.f), rnd.Range(0.f, 40.f), i % 5 == 0 ? 0.f : rnd.Range(0.f, 40.f)}};
    const Vec3 at{rnd.Range(-3000.f, 3000.f), rnd.Range(-50.f, 400.f), rnd.Range(-3000.f, 3000.f)};
    const Quat turn = QuatFromEuler({rnd.Range(-180.f, 180.f), rnd.Range(-180.f, 180.f), rnd.Range(-180.f, 180.f)});
    const Vec3 scale{rnd.Range(-4.f, 4.f), rnd.Range(0.01f, 4.f), rnd.Range(0.01f, 90.f)};
    const Mat4 parent = glm::translate(Mat4(1.0f), Vec3{rnd.Range(-500.f, 500.f), 0, 7}) *
                        glm::mat4_cast(QuatFromEuler({0, rnd.Range(-180.f, 180.f), 0}));
    const Mat4 m = parent * glm::translate(Mat4(1.0f), at) * glm::mat4_cast(turn) * glm::scale(Mat4(1.0f), scale);
    ASSERT_TRUE(SameBits(local.Transformed(m), EveryCorner(local, m))) << "case " << i;
  }
}
