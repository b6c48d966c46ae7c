#pragma once
// The thrown energy ball: pushed once by its thrower, it flies on its rigid body, passes through what lies
// on collision layer 8 and bursts on anything else, leaving a storm (once) and an impact effect, whose hit
// volumes deal the damage.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics/rigidbody.h"

namespace hc {

class ThrownEnergyBall : public Behaviour {
 public:
  float hitOffset = 0;
  bool UseFirePointRotation = false;
  Vec3 rotationOffset{0, 0, 0};
  ObjectRef hit;          // the impact effect
  ObjectRef flash;        // the muzzle effect
  ObjectRef leightStorm;  // the storm left at the first impact
  Handle<Rigidbody> rb;
  std::vector<ObjectRef> Detached;  // children released on impact
  bool isLisght = true;
  HC_FIELDS(ThrownEnergyBall, hitOffset, UseFirePointRotation, rotationOffset, hit, flash, leightStorm, rb,
            Detached, isLisght)
  HC_CONTENT_KEY("ProjectileMoverPlayer")
  HC_OPERATIONS(ColisClose, CloseCole)

  // Objects on this layer are flown through.
  static constexpr int kPassThroughLayer = 8;
  static constexpr float kStormLife = 10;

  void Start() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
  void OnTriggerExit(Collider& other) override;
  // Makes the collider solid again 0.2 s later.
  void ColisClose();
  void CloseCole();
};

}  // namespace hc
