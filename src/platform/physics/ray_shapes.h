#pragma once
// Exact ray hits on the primitive shapes colliders are made of (box, sphere, capsule along X, Y or Z),
// and on compounds of them, without Bullet's general convex ray cast: city queries cast thousands of
// rays a frame and nearly all of them end on a box.
#include <btBulletDynamicsCommon.h>

namespace hc {

// Box, sphere or capsule: the shapes RayPrimitive answers for (compounds are walked by the caller, which
// filters their children one by one).
bool IsRayPrimitive(const btCollisionShape* shape);

// The ray runs from `from` (fraction 0) to `to` (fraction 1). True when it enters the shape strictly
// before `limit`, with the entry's `fraction` and the surface `normal` there (world space, unit length).
// Like Bullet's ray test, a ray that starts inside the shape does not hit it. `shape` must be a primitive.
bool RayPrimitive(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar limit, btScalar& fraction, btVector3& normal);

}  // namespace hc
