#pragma once
// Turning an object to face a target about the vertical axis only, so it stays upright.
#include "platform/math.h"

namespace hc {

class SceneObject;

class PosLookAt {
 public:
  static void RotationAt(SceneObject& object, const SceneObject& target);
  static void RotationAt(SceneObject& object, const Vec3& point);
  // The same as a linear rotation tween over `time` seconds, the shorter way round; returns at once.
  static void RotationAt(SceneObject& object, const SceneObject& target, float time);

  // The yaw, in degrees, at which the object would face the point.
  static float YawTowards(SceneObject& object, const Vec3& point);
};

}  // namespace hc
