// WebLine frames of the registered colliders for the client's debug view.
#include <cmath>

#include "platform/physics/physics_internal.h"

namespace hc {

namespace {
// Appends a wire frame of each registered collider to the caller's list, which is never cleared
// here. The pose comes from the physics records through FrameOf, the size from the last applied
// shape times the object's current world scale; boxes become edges, round shapes circles.
constexpr int kCircleSegments = 16;

// `u` and `v` must be perpendicular unit vectors, or the ring comes out skewed.
void Circle(std::vector<DebugLine>& out, const Vec3& c, const Vec3& u, const Vec3& v, float r, const Color& col) {
  for (int i = 0; i < kCircleSegments; ++i) {
    float a0 = 6.2831853f * i / kCircleSegments, a1 = 6.2831853f * (i + 1) / kCircleSegments;
    out.push_back({c + (u * std::cos(a0) + v * std::sin(a0)) * r, c + (u * std::cos(a1) + v * std::sin(a1)) * r, col});
  }
}
}  // namespace

void Physics::AppendDebugLines(std::vector<DebugLine>& out) const {
  const Color kStatic{0.5f, 0.8f, 0.5f, 1}, kTrigger{1, 0.9f, 0.2f, 1}, kBody{0.3f, 0.6f, 1, 1},
      kAsleep{0.5f, 0.5f, 0.6f, 1};
  for (const auto& p : impl_->proxies) {
    const Collider& c = *p->collider;
    Color col = p->trigger ? kTrigger : kStatic;
    // Only solid children of a body have `member` set, so a trigger riding on a body stays yellow.
    if (p->member) col = p->member->body->isActive() ? kBody : kAsleep;
    Vec3 pos;
    Quat rot;
    impl_->FrameOf(*p, pos, rot);
    Vec3 ax[3] = {rot * kRight, rot * kUp, rot * kForward};
    const ColliderShape& s = p->applied;
    Vec3 sc = glm::abs(c.object().lossyScale());
    switch (s.kind) {
      case ColliderShape::Kind::Box: {
        Vec3 he = s.halfExtents * sc;
        auto corner = [&](int i) {
          return pos + ax[0] * (i & 1 ? he.x : -he.x) + ax[1] * (i & 2 ? he.y : -he.y) + ax[2] * (i & 4 ? he.z : -he.z);
        };
        // Corners joined by an edge differ in one bit; starting only where it is clear gives 12
        // edges, each once (corner 0 gives three, corner 7 none).
        for (int i = 0; i < 8; ++i)
          for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) out.push_back({corner(i), corner(i | bit), col});
        break;
      }
      case ColliderShape::Kind::Sphere: {
        // The largest scale keeps it round: radius 0.5 at scale (1, 2, 3) gives 1.5.
        float r = s.radius * std::max({sc.x, sc.y, sc.z});
        Circle(out, pos, ax[0], ax[1], r, col);
        Circle(out, pos, ax[1], ax[2], r, col);
        Circle(out, pos, ax[2], ax[0], r, col);
        break;
      }
      case ColliderShape::Kind::Capsule: {
        int a = std::clamp(s.axis, 0, 2);
        Vec3 axis = ax[a], u = ax[(a + 1) % 3], v = ax[(a + 2) % 3];
        float r = s.radius * std::max(sc[(a + 1) % 3], sc[(a + 2) % 3]);
        // Height includes both caps: height 2, radius 0.5, unscaled, gives 0.5; a capsule too
        // short collapses to a sphere.
        float half = std::max(s.height * sc[a] * 0.5f - r, 0.0f);
        Vec3 top = pos + axis * half, bottom = pos - axis * half;
        Circle(out, top, u, v, r, col);
        Circle(out, bottom, u, v, r, col);
        for (Vec3 side : {u, -u, v, -v}) out.push_back({top + side * r, bottom + side * r, col});
        Circle(out, top, u, axis, r, col);
        Circle(out, bottom, u, axis, r, col);
        break;
      }
    }
  }
}

}  // namespace hc
