#pragma once
// Colliders: the shapes the physics layer knows about (box, sphere, capsule), authored as behaviours.
//
// A collider belongs to the nearest enabled Rigidbody on its object or its parents and moves with it; the
// solid colliders of a body form one compound. A collider without a body is static, yet code may move it
// (an agent-driven soldier, a door): its pose is taken from its object whenever the object moved. The
// object's layer (0..31) is the collider's layer for queries and the layer collision matrix.
//
// Triggers report overlaps (OnTriggerEnter/Stay/Exit) instead of colliding. A pair with a trigger reports
// when at least one side can move: it has a rigid body (kinematic is fine), it is a character mover, or
// it has been moved by code since it was placed. Two untouched static colliders never report, so a marker
// volume lying on the ground does not "enter" the ground.
//
// Navigation: static solid colliders make the navigation mesh (see platform/nav/nav_mesh.h). `navArea`
// Auto counts a collider as walkable when its layer is one of the mesh's walkable layers and as an
// obstacle (cut out of the mesh) otherwise; Walkable and Obstacle force the choice; Ignore leaves it out.
// Moving colliders (bodies, movers, agents) and triggers are always left out.
#include <span>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class Rigidbody;
class Physics;
struct PhysicsProxy;

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };
inline std::span<const EnumName<CapsuleDirection>> EnumNames(CapsuleDirection) {
  static const EnumName<CapsuleDirection> names[] = {
      {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
  return names;
}

enum class NavArea { Auto, Walkable, Obstacle, Ignore };
inline std::span<const EnumName<NavArea>> EnumNames(NavArea) {
  static const EnumName<NavArea> names[] = {{"Auto", NavArea::Auto},
                                            {"Walkable", NavArea::Walkable},
                                            {"Obstacle", NavArea::Obstacle},
                                            {"Ignore", NavArea::Ignore}};
  return names;
}

// A collider's geometry in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // boxes
  float radius = 0.5f;                 // spheres and capsules
  float height = 2;                    // capsules, end to end
  int axis = 1;                        // capsules: 0 = X, 1 = Y, 2 = Z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vec3 center{0, 0, 0};
  NavArea navArea = NavArea::Auto;
  HC_FIELDS(Collider, isTrigger, center, navArea)

  // Fields may be edited at any time. A collider in use (enabled on an active object) says so after its
  // fields were assigned (`size`, `center`, `radius`, `height`, `direction`, `isTrigger`) by calling
  // Edited(), and the physics takes the change at its next step or query: the physics looks at what was
  // marked and moved, never at every collider of the city. Fields set before the collider is in use need
  // no call. An edit left unmarked is still found, late (about a second), and logged as an error.
  void Edited();
  virtual ColliderShape shape() const = 0;
  // The body this collider moves with (on its object or a parent), or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // True once code has moved this static collider after placing it (it then counts as moving).
  bool movedByCode() const;
  // World-space bounds of the shape (empty box at the object when not registered).
  void GetBounds(Vec3& min, Vec3& max) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  friend struct PhysicsImpl;
  PhysicsProxy* proxy_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  HC_FIELDS_BASE(BoxCollider, Collider, size)
  ColliderShape shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  HC_FIELDS_BASE(SphereCollider, Collider, radius)
  ColliderShape shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  CapsuleDirection direction = CapsuleDirection::Y;
  HC_FIELDS_BASE(CapsuleCollider, Collider, radius, height, direction)
  ColliderShape shape() const override;
};

}  // namespace hc
