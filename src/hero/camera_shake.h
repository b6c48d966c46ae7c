#pragma once
// Shakes the view: the trigger "CameraShakeTrigger" sends the camera's animation controller into its shake
// state, whose clip calls OnCameraShake; the camera object then trembles about where it rests and comes back
// to it. The camera sits under the rig's object, so the rig's following and the shake do not fight.
#include "platform/anim/animator.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/tween/tween.h"

namespace hc {

class CameraShake : public Behaviour {
 public:
  Handle<Animator> CamerShakeAnimator;
  float shakeSeconds = 0.35f;
  float shakeStrength = 0.25f;  // units
  HC_FIELDS(CameraShake, CamerShakeAnimator, shakeSeconds, shakeStrength)
  HC_OPERATIONS(ShakeCamera, OnCameraShake)

  void Awake() override;
  void ShakeCamera();
  // Shakes the main camera's view (the scene's shaker when the main camera carries none); false when the
  // scene has no shaker.
  static bool ShakeView(World& world);
  // The shake clip's event.
  void OnCameraShake();

 private:
  Vec3 rest_{0, 0, 0};
  Tween shake_;
};

}  // namespace hc
