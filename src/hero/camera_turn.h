#pragma once
// The one turning rule both camera rigs share: a drag turns the view's yaw and pitch, with a dead zone, a slow
// yaw while the super laser aims, a pitch limit, and a field of view that widens when a walking hero looks
// steeply down.
#include "platform/math.h"

namespace hc {

class SceneObject;
class World;

struct ViewTurn {
  float& rotateX;
  float& rotateY;
  Vec2 rotateXmin;
  int reverse;     // factor on vertical drags
  bool heroFlies;  // a flying hero keeps the narrow view
};

// Drag components smaller than this do not turn the view.
inline constexpr float kTurnDeadZone = 0.2f;
inline constexpr float kYawPerDrag = 4.5f;
inline constexpr float kLaserYawPerDrag = 0.5f;
inline constexpr float kViewFov = 30;
// Within this many degrees of the lowest pitch a walking hero's view widens to pitch + kLowFovBase.
inline constexpr float kLowPitchBand = 5;
inline constexpr float kLowFovBase = 40;
// Share of the way the main camera's field of view moves to its target per drag event.
inline constexpr float kFovStep = 0.1f;

// Applies one drag (dx, dy) to the angles and the main camera's field of view; `view` gets the angles
// `slerpRotate` + (rotateX, rotateY, 0).
void TurnView(World& world, SceneObject& view, const Vec3& slerpRotate, ViewTurn turn, float dx, float dy);

}  // namespace hc
