#pragma once
// A wheel for cars: each physics step it finds the ground under it with a ray along its object's down
// axis, compresses its suspension to match, spins from the ground speed (or from the motor torque while it
// is in the air) and offers the pose a visual wheel should take. It applies no forces: a car is driven by
// its navigation agent or by its own code, and the wheels follow.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/physics/physics_types.h"

namespace hc {

class WheelCollider : public Behaviour {
 public:
  Vec3 center{0, 0, 0};        // wheel centre at full extension is center - up × suspensionDistance
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float mass = 20;
  float steerAngle = 0;        // degrees about the object's up axis
  float motorTorque = 0;
  float brakeTorque = 0;
  LayerMask groundMask = kAllLayers;
  HC_FIELDS(WheelCollider, center, radius, suspensionDistance, mass, steerAngle, motorTorque, brakeTorque, groundMask)

  void GetWorldPose(Vec3& position, Quat& rotation) const;
  bool isGrounded() const { return grounded_; }
  // The ground under the wheel from the last step (valid while isGrounded).
  const RaycastHit& groundHit() const { return hit_; }
  float rpm() const;
  float compression() const { return compression_; }  // 0 fully extended .. 1 fully compressed

  void FixedUpdate() override;

 private:
  bool grounded_ = false;
  RaycastHit hit_;
  float compression_ = 0;
  float spinRate_ = 0;   // radians per second
  float spinAngle_ = 0;  // degrees
  Vec3 lastPosition_{0, 0, 0};
  bool hasLast_ = false;
};

}  // namespace hc
