#pragma once
// The hero's homing rocket. It rides on the first child of a rocket clone (the clone's root carries the
// rigid body once the launch tween is over); that child's own first child is the rocket's body and its
// second the burst shown when it explodes. It chases `homingTarget` with a thrust that grows with time, flies
// straight on once it is close or its target is gone, and explodes on the first enemy, car, ground or
// building it enters. The whole rocket goes 10 s after it was launched, or half a second after it burst
// (a pooled rocket, which keeps its burst, when the burst has ended).
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class HomingRocket : public Behaviour {
 public:
  ObjectRef homingTarget;     // the target being chased
  bool isPlayer = true; // fired by the hero: the hero is not hit
  ObjectRef expor;      // blast template spawned on an enemy or a car
  bool look = false;    // a turn towards the target is in progress
  float force = 1;      // thrust factor, grows with time
  HC_FIELDS(HomingRocket, (homingTarget, "flloow"), isPlayer, expor, look, force)
  HC_CONTENT_KEY("RocketMoce")

  static constexpr float kLife = 10;
  static constexpr float kSpentLife = 0.5f;  // an exploded rocket's remains
  static constexpr float kCloseEnough = 5;
  static constexpr float kTurnSeconds = 0.7f;
  static constexpr float kChaseThrust = 200;
  static constexpr float kStraightThrust = 500;
  static constexpr int kCarDamage = 10;

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  // Drops the target, stops the rocket, shows the burst and hides the body.
  void Explode();
  bool exploded() const { return exploded_; }

 private:
  void SpawnBlast();
  bool exploded_ = false;
};

}  // namespace hc
