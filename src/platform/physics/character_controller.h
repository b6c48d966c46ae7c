#pragma once
// The character mover: an upright capsule moved by code that collides and slides against static and
// moving colliders, climbs steps up to `stepOffset` and slopes up to `slopeLimit` degrees, and reports
// whether it stands on ground. It is a collider too, so others collide with it and triggers see it.
#include <cstdint>

#include "platform/physics/collider.h"

namespace hc {

enum CollisionFlags : uint8_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
 public:
  float height = 2;
  float radius = 0.5f;
  float slopeLimit = 45;    // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;  // a quarter of it is kept as a gap to what the capsule touches
  float minMoveDistance = 0.001f;
  HC_FIELDS_BASE(CharacterController, Collider, height, radius, slopeLimit, stepOffset, skinWidth, minMoveDistance)

  ColliderShape shape() const override;

  // Moves by `delta` (world units), colliding and sliding; returns which sides were touched.
  uint8_t Move(const Vec3& delta);
  // Moves at `speed` (units per second; its y is ignored) for this frame, with gravity. Returns isGrounded.
  bool SimpleMove(const Vec3& speed);

  bool isGrounded() const { return grounded_; }
  uint8_t collisionFlags() const { return flags_; }
  Vec3 velocity() const { return velocity_; }

 private:
  bool grounded_ = false;
  uint8_t flags_ = CollidedNone;
  Vec3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;
};

}  // namespace hc
