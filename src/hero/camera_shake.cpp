#include "hero/camera_shake.h"

#include "core/feature_tally.h"
#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraShake);

void CameraShake::Awake() {
  if (!CamerShakeAnimator) CamerShakeAnimator = Handle<Animator>(object().GetBehaviour<Animator>());
  rest_ = object().localPosition();
}

void CameraShake::ShakeCamera() {
  if (Animator* anim = CamerShakeAnimator.get()) anim->SetTrigger("CameraShakeTrigger");
  else log::Warning("{}: the camera shake of \"{}\" has no animation controller", world().activeSceneName(), object().path());
}

bool CameraShake::ShakeView(World& world) {
  CameraShake* shaker = nullptr;
  if (Camera* cam = Camera::main(world)) shaker = cam->object().GetBehaviour<CameraShake>();
  if (!shaker) shaker = world.FindObjectOfType<CameraShake>();
  if (!shaker) return false;
  shaker->ShakeCamera();
  return true;
}

void CameraShake::OnCameraShake() {
  // The settings' shake switch silences it.
  if (!ManagerVars::GetManagerVars().gameDefaultConfig.isShaking) return;
  // A shake that starts while one runs begins from the rest place, not from where the last one had got to.
  shake_.Kill();
  object().SetLocalPosition(rest_);
  FeatureTally::Note(world(), "cameraShake");
  shake_ = world().Service<Tweens>().ShakePosition(object(), shakeSeconds, shakeStrength, 12, 90, true);
}

}  // namespace hc
