/*
 * FixedUpdate turns one downward ray into the grounded state and the compression, places the wheel
 * from that fresh compression, and measures spin from how far that place moved since the last
 * step. GetWorldPose and rpm only read what the step stored, so between steps the pose combines
 * the object's current transform with the last step's compression and spin.
 */
#include "platform/physics/wheel_collider.h"

#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc {

void WheelCollider::FixedUpdate() {
  SceneObject& o = object();
  float dt = world().time().deltaTime;
  Vec3 top = o.TransformPoint(center);
  Vec3 down = -o.up();
  float reach = std::max(suspensionDistance, 0.0f) + std::max(radius, 0.01f);
  // The car's own colliders are not ground.
  Rigidbody* body = o.GetBehaviourInParent<Rigidbody>();
  const SceneObject& self = body ? body->object() : *o.root();
  auto hit = Physics::Of(world()).RaycastIgnoring(self, top, down, reach, groundMask, QueryTriggers::Ignore);
  grounded_ = hit.has_value();
  if (grounded_) {
    hit_ = *hit;
    // The ray starts at the top of the suspension, so the distance less the radius is how far the
    // suspension is extended: with radius 0.5 and suspensionDistance 0.3, a hit at 0.65 gives
    // travel 0.15 and compression 0.5.
    float travel = std::max(hit->distance - radius, 0.0f);
    compression_ = suspensionDistance > 0 ? 1 - std::clamp(travel / suspensionDistance, 0.0f, 1.0f) : 1;
  } else {
    hit_ = RaycastHit{};
    compression_ = 0;
  }

  // Spin: rolling on the ground follows the ground speed; in the air the torques spin the wheel.
  Vec3 forward = glm::normalize(AngleAxis(steerAngle, o.up()) * o.forward());
  Vec3 wheelPos = top + down * (suspensionDistance * (1 - compression_));
  // The first step has no earlier position to measure from, so it takes the torque branch even on
  // the ground.
  if (grounded_ && hasLast_ && dt > 0) {
    float groundSpeed = glm::dot((wheelPos - lastPosition_) / dt, forward);
    spinRate_ = groundSpeed / std::max(radius, 0.01f);
  } else if (dt > 0) {
    float inertia = 0.5f * std::max(mass, 0.01f) * radius * radius;
    spinRate_ += motorTorque / std::max(inertia, 1e-4f) * dt;
    float brake = brakeTorque / std::max(inertia, 1e-4f) * dt;
    // A brake step big enough to carry the spin past zero stops it instead, so braking cannot turn
    // the wheel backwards.
    spinRate_ = std::fabs(spinRate_) <= brake ? 0 : spinRate_ - std::copysign(brake, spinRate_);
  }
  spinAngle_ = std::fmod(spinAngle_ + glm::degrees(spinRate_ * dt), 360.0f);
  lastPosition_ = wheelPos;
  hasLast_ = true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  const SceneObject& o = object();
  Vec3 top = o.TransformPoint(center);
  position = top - o.up() * (suspensionDistance * (1 - compression_));
  rotation = o.rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(spinAngle_, kRight);
}

float WheelCollider::rpm() const { return spinRate_ * 60.0f / (2.0f * 3.14159265f); }

HC_REGISTER_BEHAVIOUR(WheelCollider);

}  // namespace hc
