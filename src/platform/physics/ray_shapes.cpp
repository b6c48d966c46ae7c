#include "platform/physics/ray_shapes.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {

// The ray in the shape's frame: origin, direction (to - from, so the parameter is the ray's fraction)
// and its length. Poses are rigid, so fractions are the same in both frames.
struct LocalRay {
  btVector3 from, to;
};

LocalRay ToLocal(const btTransform& pose, const btVector3& from, const btVector3& to) {
  return {pose.invXform(from), pose.invXform(to)};
}

// Entry of a ray into a sphere, as a fraction of `delta`: false when it misses, starts inside or
// enters at or after `limit`. Doubles keep a small far sphere exact; the perpendicular distance is
// measured directly rather than as a difference of large squares.
bool EnterSphere(const btVector3& from, const btVector3& delta, const btVector3& centre, btScalar radius,
                 double limit, double& fraction) {
  double dx = delta.x(), dy = delta.y(), dz = delta.z();
  double len2 = dx * dx + dy * dy + dz * dz;
  if (len2 <= 0) return false;
  double mx = double(from.x()) - centre.x(), my = double(from.y()) - centre.y(), mz = double(from.z()) - centre.z();
  double r2 = double(radius) * radius;
  if (mx * mx + my * my + mz * mz <= r2) return false;  // starts inside
  double along = -(mx * dx + my * dy + mz * dz) / len2;     // fraction of the closest approach
  if (along <= 0) return false;                             // moving away
  double px = mx + along * dx, py = my + along * dy, pz = mz + along * dz;
  double miss2 = px * px + py * py + pz * pz;
  if (miss2 > r2) return false;
  double t = along - std::sqrt((r2 - miss2) / len2);
  if (t < 0 || t >= limit) return false;
  fraction = t;
  return true;
}

bool RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                      btScalar limit, btScalar& fraction, btVector3& normal) {
  // Bullet's ray test sees a box's full extents with sharp corners: the margin sits inside them.
  btVector3 he = box.getHalfExtentsWithMargin();
  LocalRay r = ToLocal(pose, from, to);
  btScalar param = limit;
  btVector3 n(0, 0, 0);
  if (!btRayAabb(r.from, r.to, -he, he, param, n)) return false;
  // btRayAabb gives 0 with no normal when the ray starts inside, and its normal points into the box.
  if (n.isZero() || !(param < limit)) return false;
  fraction = param;
  normal = pose.getBasis() * -n;
  return true;
}

bool RaySphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from,
                         const btVector3& to, btScalar limit, btScalar& fraction, btVector3& normal) {
  double t;
  const btVector3& c = pose.getOrigin();
  if (!EnterSphere(from, to - from, c, sphere.getRadius(), limit, t)) return false;
  fraction = btScalar(t);
  normal = (from + (to - from) * fraction - c).normalized();
  return true;
}

bool RayCapsule(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& from,
                          const btVector3& to, btScalar limit, btScalar& fraction, btVector3& normal) {
  int up = capsule.getUpAxis();
  int u = (up + 1) % 3, v = (up + 2) % 3;
  double radius = capsule.getRadius(), half = capsule.getHalfHeight();
  LocalRay r = ToLocal(pose, from, to);
  btVector3 d = r.to - r.from;
  // Inside when the origin is within the radius of the core segment.
  double ax = std::clamp(double(r.from[up]), -half, half);
  double ou = r.from[u], ov = r.from[v], oa = r.from[up] - ax;
  if (ou * ou + ov * ov + oa * oa <= radius * radius) return false;
  // The capsule is the union of its side (a cylinder between the end planes) and two end spheres; the
  // ray starts outside all three, so it enters the capsule where it first enters one of them.
  double best = limit;
  bool hit = false;
  btVector3 localNormal(0, 0, 0);
  double du = d[u], dv = d[v];
  double a = du * du + dv * dv;
  if (a > 0) {
    double along = -(ou * du + ov * dv) / a;
    double pu = ou + along * du, pv = ov + along * dv;
    double miss2 = pu * pu + pv * pv;
    if (along > 0 && miss2 <= radius * radius) {
      double t = along - std::sqrt((radius * radius - miss2) / a);
      double axial = r.from[up] + t * d[up];
      if (t >= 0 && t < best && axial >= -half && axial <= half) {
        best = t;
        hit = true;
        localNormal.setZero();
        localNormal[u] = btScalar(ou + t * du);
        localNormal[v] = btScalar(ov + t * dv);
      }
    }
  }
  for (double end : {-half, half}) {
    btVector3 c(0, 0, 0);
    c[up] = btScalar(end);
    double t;
    if (EnterSphere(r.from, d, c, btScalar(radius), best, t)) {
      best = t;
      hit = true;
      localNormal = r.from + d * btScalar(t) - c;
    }
  }
  if (!hit) return false;
  fraction = btScalar(best);
  normal = pose.getBasis() * localNormal.normalized();
  return true;
}

}  // namespace

bool IsRayPrimitive(const btCollisionShape* shape) {
  int type = shape->getShapeType();
  return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool RayPrimitive(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar limit, btScalar& fraction, btVector3& normal) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(*static_cast<const btBoxShape*>(shape), pose, from, to, limit, fraction, normal);
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(*static_cast<const btSphereShape*>(shape), pose, from, to, limit, fraction, normal);
    case CAPSULE_SHAPE_PROXYTYPE:
      return RayCapsule(*static_cast<const btCapsuleShape*>(shape), pose, from, to, limit, fraction, normal);
    default:
      return false;
  }
}

}  // namespace hc
