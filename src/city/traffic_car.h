#pragma once
// A traffic car driving its lane: each physics step it looks 3 ahead from its "Forward" child and stops
// for cars and the hero, otherwise drives its navigation agent to waypoint `moveIndex` of the lane `move`
// and moves on to the next waypoint (wrapping round) once within 1 of it. Touching the hero stops it;
// touching a soldier while driving runs the soldier over.
//
// The hero is looked for across the car's whole width, not only on the thin line ahead of its middle: a
// hero standing anywhere in the car's path stops it before its bumper reaches him, and a car touched by
// him (from the side too) stays stopped until he has left it and its path. A car kept waiting by the hero
// sounds its horn, and again every few seconds while he stays.
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "city/steering_buttons.h"

namespace hc {

namespace OLDTRAFFIC {

// One axle of the drivable-car component (not read by the traffic driving).
struct AxleInfo {
  ObjectRef leftWheel;
  ObjectRef rightWheel;
  bool motor = false;
  bool steering = false;
  HC_STRUCT(AxleInfo, leftWheel, rightWheel, motor, steering)
};

class TrafficCar : public Behaviour {
 public:
  static constexpr float kLookAhead = 3;
  static constexpr float kLookRadius = 0.2f;
  static constexpr float kReached = 1;
  static constexpr int kRunOverDamage = 10000;
  // Room kept to each side of the car's body when looking for the hero in its path.
  static constexpr float kSideRoom = 0.3f;
  // How near the hero's body counts as touching the car's.
  static constexpr float kTouch = 0.15f;
  // The horn: first after this long held up by the hero, then again every kHonkEvery seconds.
  static constexpr const char* kHornClip = "CarHorn";
  static constexpr float kHonkAfter = 0.8f, kHonkEvery = 4, kHornLoudness = 5;

  int moveIndex = 0;
  ObjectRef move;  // the lane: its children are the waypoints
  Handle<SteeringButtons> phoneCtrl;
  std::vector<AxleInfo> axleInfos;
  ObjectRef centerOfMass;
  float maxMotorTorque = 0;
  float maxSteeringAngle = 0;
  ObjectRef doorOpen;
  float defcultSpeed = 7;
  std::vector<ObjectRef> Target;
  float ScopeDistance = 2;
  float ScopeJiaodu = 120;
  float moveTime = 0;
  bool canmove = true;
  HC_FIELDS(TrafficCar, moveIndex, move, phoneCtrl, axleInfos, centerOfMass, maxMotorTorque, maxSteeringAngle,
            doorOpen, defcultSpeed, Target, ScopeDistance, ScopeJiaodu, moveTime, canmove)
  HC_OPERATIONS(StopCar, ReStart)

  // Handing the car to the hero and back.
  void StopCar();
  void ReStart();
  // Copies a wheel's pose to the wheel's first child (the drawn wheel).
  static void ApplyLocalPositionToVisuals(SceneObject& wheel);

  void FixedUpdate() override;
  void OnCollisionStay(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;

  // Waypoint `i` of the lane, or null.
  SceneObject* Waypoint(int i) const;
  // The hero stands (or hovers low) in the car's path (ahead of its body, less than the look ahead from its
  // front, within its width and a little room) or against its body on any side.
  bool HeroInTheWay() const;

 private:
  void Halt();
  void DriveOn();
  void HeadFor(SceneObject* waypoint);
  // The waypoint last handed to the agent, so an unchanged destination is not asked for again each step.
  ObjectRef headingFor_;
  Vec3 headingAt_{0, 0, 0};
  void Honk();
  bool heroTouching_ = false;
  float heldUpFor_ = 0, nextHonk_ = kHonkAfter;
  mutable bool measured_ = false;
  mutable float halfWidth_ = 1, back_ = -2.2f;
};

}  // namespace OLDTRAFFIC
}  // namespace hc
