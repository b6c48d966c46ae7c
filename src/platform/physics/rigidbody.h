#pragma once
// Rigid bodies: an object with a Rigidbody is moved by the physics step, and its colliders (on it and on
// children without a body of their own) move with it as one compound. After each step the object's world
// pose is set from the body; moving the object by code teleports the body (kinematic bodies follow their
// object and push others with the velocity that implies).
#include <cstdint>
#include <span>
#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/physics/physics_types.h"

namespace hc {

struct BodyRecord;

// Freezing of position and rotation per world axis.
struct RigidbodyConstraints {
  enum : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
  };
  uint8_t bits = None;
  bool operator==(const RigidbodyConstraints&) const = default;
};
// Content form: a list of names (["FreezePositionX", "FreezeRotation"]) or a number.
void ReadContent(const Json& j, RigidbodyConstraints& out, ReadContext& ctx);
Json WriteContent(const RigidbodyConstraints& c);

class Rigidbody : public Behaviour {
 public:
  float mass = 1;
  float drag = 0;            // linear: velocity falls by drag × velocity per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints;
  HC_FIELDS(Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, constraints)

  // The fields above may be assigned directly; the physics applies them before its next step.
  void SetConstraints(uint8_t bits) { constraints.bits = bits; }

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);
  Vec3 position() const;         // the body's pose (the object's after each step)
  Quat rotation() const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  // Kinematic bodies: go to this pose during the next step (the object is moved now).
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  friend struct PhysicsImpl;
  BodyRecord* record_ = nullptr;
};

}  // namespace hc
