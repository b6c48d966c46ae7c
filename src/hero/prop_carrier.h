#pragma once
// The melee hero's hands. A telegraph pole or a lying barrel within reach is picked up; a burning tank within
// a punch's reach has its gun torn off (the tank is wrecked by it) and the barrel picked up. The prop rides
// in the hold point, the held-object combos swing it (the animator's "IsHold"), and a throw sends it at the
// target under the crosshair, else the nearest enemy ahead, else along the view. The HUD's pick-up and throw
// buttons call PickUp and Throw; Offer says which of them does anything now. Boarding the mech puts the prop
// down. The hero rig adds it to the melee hero with its hold point.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class ThrowableProp;
class TankCtrl;

class PropCarrier : public Behaviour {
 public:
  float reach = 3;        // props this near the hero are picked up
  float tankReach = 7;    // a tank's gun this near is torn off (a punch reaches a tank as far)
  float throwRange = 30;  // enemies this near, ahead, are thrown at
  float throwSpeed = 24;  // units a second along the throw
  ObjectRef holdPoint;    // where a held prop rides
  HC_FIELDS(PropCarrier, reach, tankReach, throwRange, throwSpeed, holdPoint)
  HC_OPERATIONS(PickUp, Throw)

  static constexpr const char* kHoldPoint = "PropHold";
  // A tank has its gun torn off once its hit points are down to the fire of its damage look.
  static constexpr float kTearableAt = 0.4f;
  // Enemies within this angle of the view's forward count as ahead.
  static constexpr float kAheadDegrees = 75;

  enum class Offer { None, PickUp, TearOffGun, Throw };
  // What a press of the HUD's prop button does now.
  Offer WhatNow() const;

  // False when there is nothing to pick up (or a prop is held already).
  bool PickUp();
  // False when nothing is held.
  bool Throw();
  ThrowableProp* held() const;

  void Start() override;
  void Update() override;

  // Where the hero grips a prop (from the hero's middle), and which way each kind then points: out to the
  // right, ahead and up, clear of the view's middle where the crosshair is. A pole is gripped this far from
  // its middle, toward its foot; a barrel at its breech.
  static constexpr Vec3 kGrip{0.55f, 0.35f, 0.3f};
  static constexpr Vec3 kPoleAlong{0.62f, 0.5f, 0.6f};
  static constexpr float kPoleGripFromMiddle = 3.3f;
  static constexpr Vec3 kBarrelAlong{0.45f, 0.6f, 0.65f};
  // The hold point's frame is a tenth of the world's units, as the barrel's carrying pose has them; it is
  // turned and placed so that pose grips the barrel at its breech and points it the barrel's way.
  static constexpr float kHoldScale = 0.1f;
  static void PlaceHoldPoint(SceneObject& hold);

 private:
  ThrowableProp* PropInReach() const;
  TankCtrl* TankInReach() const;
  SceneObject* HoldPoint();
  SceneObject* ThrowTarget() const;
  Vec3 Ahead() const;
  void Hold(ThrowableProp& prop);
  // Lets go of the held prop with this velocity; a throw deals its blow, a drop does not.
  void Release(const Vec3& velocity, bool thrown);
  void ShowHolding(bool holding);
  Handle<ThrowableProp> held_;
};

}  // namespace hc
