#pragma once
// The tuning every enemy movement shares: base speed and the current factor, how it hunts the hero and
// when it counts as far away.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class BaseMovement : public Behaviour {
 public:
  float moveSpeed = 1;
  float moveSpeedCoefficient = 1;  // 1 walking, 2 running, 0 standing
  Vec2 trackingDis{0, 0};          // x: how far behind the hero the hunter aims; y: where it stops
  bool isActiveTracking = false;   // hunts the hero on its own when the hero comes close
  float activeTrackingStartDis = 0;
  float activeTrackingDis = 0;     // a hunt ends this far from the current waypoint
  float activeTrackingDur = 0;     // ... or after this much hunting time
  ObjectRef target;                // what is hunted: the hero
  bool isBeattackTracking = false; // also hunts after being hit
  float vanishingDistance = 50;
  HC_FIELDS(BaseMovement, moveSpeed, moveSpeedCoefficient, trackingDis, isActiveTracking, activeTrackingStartDis,
            activeTrackingDis, activeTrackingDur, target, isBeattackTracking, vanishingDistance)

  virtual void MoveDirAction() {}
  virtual void MoveToPlayer() {}
  virtual void StopMove() {}
  virtual void DestoryThis() {}
};

}  // namespace hc
