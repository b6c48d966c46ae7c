#pragma once
// World positions to crosshair pixels relative to the centre of the screen, through the main camera.
#include "platform/math.h"

namespace hc {

class SceneObject;

class CrosshairCoordinates {
 public:
  // The crosshair position of a target (its position plus offSet), or (0, 0) when there is no target,
  // it is behind the camera, or it lies outside the central part of the screen that `area` leaves (area/2
  // of the viewport is cut from each side). `of` shifts the result vertically by half its value.
  static Vec2 Reposition(SceneObject* target, const Vec3& offSet, const Vec2& area, float of);
  // Screen position relative to the centre, or (0, 0) when off screen.
  static Vec2 Reposition(SceneObject* target);
  static Vec2 Reposition(const Vec3& point);
};

}  // namespace hc
