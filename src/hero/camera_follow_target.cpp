/*
 * Follows the current hero at an offset, carries the view's angles and ties the camera rigs aimed
 * at this object to the hero's animator. LateUpdate does the following and notices both a change
 * of hero and the end of driving, each of which binds the rigs again. CameraRotate changes the
 * angles between those updates, and while the hero drives LateUpdate passes the resulting yaw on
 * to it.
 */
#include "hero/camera_follow_target.h"

#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "hero/camera_turn.h"
#include "hero/player_ctrl.h"
#include "platform/anim/camera_rig_binding.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CameraFollowTarget);

void CameraFollowTarget::Start() {
  object().SetEulerAngles(slerpRotate + Vec3(rotateX, rotateY, 0));
  LateUpdate();
}

void CameraFollowTarget::BindRigs(SceneObject& hero) {
  const PlayerCtrl* ctrl = hero.GetBehaviour<PlayerCtrl>();
  Animator* anim = ctrl ? ctrl->playerAnim.get() : nullptr;
  // The animator named by PlayerCtrl comes first; one found among the children stands in when
  // there is no PlayerCtrl or its field is empty.
  if (!anim) anim = hero.GetBehaviourInChildren<Animator>();
  if (!anim) return;
  for (CameraRig* rig : world().FindObjectsOfType<CameraRig>())
    if (rig->target.get() == &object()) BindCameraRigToAnimator(*rig, *anim);
}

void CameraFollowTarget::CheckHero(SceneObject& hero) {
  if (checkedHero_.get() == &hero) return;
  checkedHero_ = hero.handle();
  BindRigs(hero);
  if (!hero.Find(kCameraRole))
    log::Error("{}: the hero \"{}\" has no camera-role node \"{}\"; the view follows the hero itself and does not "
               "rise for the mech",
               world().activeSceneName(), hero.name(), kCameraRole);
}

void CameraFollowTarget::CameraRotate(float dx, float dy) {
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm->Player();
  const PlayerCtrl* ctrl = hero ? hero->GetBehaviour<PlayerCtrl>() : nullptr;
  // rotateX and rotateY are passed by reference, so successive drags add up in this object's own
  // fields.
  TurnView(world(), object(), slerpRotate, {rotateX, rotateY, rotateXmin, isReverse, ctrl && ctrl->isFly}, dx, dy);
  // The super laser is aimed with the view.
  if (gm->IsLayzer() && hero)
    PosLookAt::RotationAt(*hero, object().position() + object().forward() * kLaserAimDistance);
}

void CameraFollowTarget::LateUpdate() {
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm->Player();
  if (!hero) return;
  CheckHero(*hero);
  object().SetPosition(hero->position() + disPlayer);
  // The mech's states frame the view while the hero drives; afterwards the hero's own states do again.
  const bool driving = gm->Isdrive();
  // CheckHero binds once per hero, so the same hero leaving the mech needs this explicit call.
  if (wasDriving_ && !driving) BindRigs(*hero);
  wasDriving_ = driving;
  if (driving) {
    Vec3 angles = hero->eulerAngles();
    angles.y = object().eulerAngles().y;
    hero->SetEulerAngles(angles);
    object().SetPosition(hero->position() + disIS);
  }
}

}  // namespace hc
