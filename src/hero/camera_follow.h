#pragma once
// A self-contained follow camera: it orbits behind and above its target at a fixed distance, turns with the
// same rule as the camera target (CameraRotate with a stick's or a drag's value) and catches up in steps when
// it is far behind. Scenes may use it instead of the camera target and the platform's rig.
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class CameraFollow : public Behaviour {
 public:
  ObjectRef fllowTarget;
  float fllowTime = 1;  // units moved per frame while catching up
  float distance = 2;
  float height = 1.5f;
  Vec3 slerpRotate{0, 0, 0};
  float rotateX = 0;
  float rotateY = 0;
  Vec2 rotateXmin{-20, 20};
  int blockY = 1;        // factor on vertical turns
  bool isFly = false;    // a flight view: the field of view never widens
  bool enterShowTime = false;
  HC_FIELDS(CameraFollow, fllowTarget, fllowTime, distance, height, slerpRotate, rotateX, rotateY, rotateXmin, blockY,
            isFly, enterShowTime)

  // Farther than this from its place behind the target, the camera catches up instead of jumping there.
  static constexpr float kCatchUpDistance = 20;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override { enterShowTime = true; }

  void CameraRotate(Vec2 delta);
  // The height of the first child above this object.
  float GetHorizontalAngle() const;
};

}  // namespace hc
