#pragma once
// The mech's missile: a rigid body that homes on `homingTarget` (turning toward it in 0.7 s sweeps and pushing
// harder the longer it flies) or, without a target, flies straight on; it is removed 5 s after it was made.
// On contact it hurts what it struck: the hero's missiles send "BeAttack" with `dimage` to enemies, cars
// and pedestrians; an enemy mech's missile hurts the hero (50) only when it strikes the hero or the hero's
// vehicle, not when it bursts on a wall or the ground. Its own mech (`owner`) and other shots are never struck.
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class MechMissile : public Behaviour {
 public:
  int dimage = 0;           // damage to what the hero's missile strikes
  int bulletIndex = 0;      // 2: the child "Fx_怪死亡爆炸" shows where the missile ends
  ObjectRef homingTarget;         // the homing target
  bool isPlayer = true;     // the hero's side
  bool isRotating = false;  // a turn is in progress
  float force = 1;          // grows while homing
  ObjectRef owner;          // the mech that launched it
  HC_FIELDS(MechMissile, dimage, bulletIndex, (homingTarget, "flloow"), isPlayer, isRotating, force, owner)
  HC_CONTENT_KEY("ISBullect")

  static constexpr float kLifetime = 5;
  static constexpr float kDropTargetWithin = 5;
  static constexpr float kTurnSeconds = 0.7f;
  static constexpr int kHeroDamage = 50;
  static constexpr const char* kEndFx = "Fx_怪死亡爆炸";

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnTriggerEnter(Collider& other) override;

  bool ended() const { return ended_; }

 private:
  void Strike(SceneObject& other, bool trigger);
  void End();
  bool ended_ = false;
};

}  // namespace hc
