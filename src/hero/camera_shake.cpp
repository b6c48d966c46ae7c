#include "hero/camera_shake.h"

#include "core/feature_tally.h"
#include "core/manager_vars.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/random.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraShake);

void CameraShake::Awake() {
  if (!CamerShakeAnimator) CamerShakeAnimator = Handle<Animator>(object().GetBehaviour<Animator>());
}

Camera* CameraShake::OwnCamera() const { return object().GetBehaviour<Camera>(); }

// The picture jumps to a new place about the camera kVibrato times over the shake, each nearer than the last,
// and is back on the camera at the end. The jumps are drawn from the world's cosmetic stream: the game's
// own draws stay as they were.
void CameraShake::LateUpdate() {
  if (shakeStart_ < 0) return;
  Camera* cam = OwnCamera();
  const double t = world().time().time - shakeStart_;
  if (!cam || t >= shakeSeconds || shakeSeconds <= 0) {
    if (cam) cam->drawnOffset = Vec3(0);
    shakeStart_ = -1;
    return;
  }
  const float done = static_cast<float>(t / shakeSeconds);
  if (const int step = static_cast<int>(done * kVibrato); step != step_) {
    step_ = step;
    Random& r = world().cosmeticRandom();
    const float x = r.Range(-1.0f, 1.0f), y = r.Range(-1.0f, 1.0f), z = r.Range(-1.0f, 1.0f);
    offset_ = Vec3(x, y, z) * (shakeStrength * (1 - done));
  }
  cam->drawnOffset = offset_;
}

void CameraShake::OnDisable() {
  if (Camera* cam = OwnCamera()) cam->drawnOffset = Vec3(0);
  shakeStart_ = -1;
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
  // A shake that starts while one runs begins again from the camera's place.
  FeatureTally::Note(world(), "cameraShake");
  shakeStart_ = world().time().time;
  step_ = -1;
}

}  // namespace hc
