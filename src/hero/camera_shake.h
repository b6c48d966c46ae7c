#pragma once
// Shakes the view: the trigger "CameraShakeTrigger" sends the camera's animation controller into its shake
// state, whose clip calls OnCameraShake; the picture then trembles about the camera's place and comes back
// to it. Only the drawing trembles (the camera's drawn offset): the camera itself stays where the rig puts
// it, so aiming, the crosshair's lock and all the game sees of the view are the same with the shake on or
// off.
#include "platform/anim/animator.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class Camera;

class CameraShake : public Behaviour {
 public:
  Handle<Animator> CamerShakeAnimator;
  float shakeSeconds = 0.35f;
  float shakeStrength = 0.25f;  // units
  HC_FIELDS(CameraShake, CamerShakeAnimator, shakeSeconds, shakeStrength)
  HC_OPERATIONS(ShakeCamera, OnCameraShake)

  // How often the trembling turns over one shake.
  static constexpr int kVibrato = 12;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void ShakeCamera();
  // The shake clip's event.
  void OnCameraShake();
  // Shakes the main camera's view (the scene's shaker when the main camera carries none); false when the
  // scene has no shaker.
  static bool ShakeView(World& world);
  bool shaking() const { return shakeStart_ >= 0; }

 private:
  Camera* OwnCamera() const;
  double shakeStart_ = -1;
  int step_ = -1;
  Vec3 offset_{0, 0, 0};
};

}  // namespace hc
