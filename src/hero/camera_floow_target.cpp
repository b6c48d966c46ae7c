/*
 * Keeps its object at an offset from the current hero and turns it when CameraRotate is called.
 * LateUpdate moves the object, while Start and CameraRotate set its angles, so following the hero
 * does not disturb the view's direction. While the hero drives, LateUpdate also copies the
 * object's yaw onto the hero.
 */
#include "hero/camera_floow_target.h"

#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "hero/camera_turn.h"
#include "hero/player_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraFloowTarget);

void CameraFloowTarget::Start() {
  object().SetEulerAngles(slerpRotate + Vec3(rotateX, rotateY, 0));
  LateUpdate();
}

void CameraFloowTarget::CheckHero(SceneObject& hero) {
  // Remembering the hero limits the error below to once per hero, though LateUpdate calls this
  // each time.
  if (checkedHero_.get() == &hero) return;
  checkedHero_ = hero.handle();
  if (!hero.Find(kCameraRole))
    log::Error("{}: the hero \"{}\" has no camera-role node \"{}\"; the view follows the hero itself and does not "
               "rise for the mech",
               world().activeSceneName(), hero.name(), kCameraRole);
}

void CameraFloowTarget::CameraRotate(float dx, float dy) {
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm->Player();
  const PlayerCtrl* ctrl = hero ? hero->GetBehaviour<PlayerCtrl>() : nullptr;
  TurnView(world(), object(), slerpRotate, {rotateX, rotateY, rotateXmin, isReverse, ctrl && ctrl->isFly}, dx, dy);
  // The super laser is aimed with the view.
  if (gm->IsLayzer() && hero)
    PosLookAt::RotationAt(*hero, object().position() + object().forward() * kLaserAimDistance);
}

void CameraFloowTarget::LateUpdate() {
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm->Player();
  if (!hero) return;
  CheckHero(*hero);
  // The offset is added without rotating it, so turning the hero or the view does not swing it
  // round.
  object().SetPosition(hero->position() + disPlayer);
  if (gm->Isdrive()) {
    Vec3 angles = hero->eulerAngles();
    angles.y = object().eulerAngles().y;
    hero->SetEulerAngles(angles);
    object().SetPosition(hero->position() + disIS);
  }
}

}  // namespace hc
