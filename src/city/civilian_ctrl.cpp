/*
 * Registers a pedestrian with the game manager while it exists and handles its death. Die() shuts
 * down walking and collision, pays the rewards, then passes on to BaseEnemy::Die().
 */
#include "city/civilian_ctrl.h"

#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/behaviour_registry.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CivilianCtrl);

void CivilianCtrl::Awake() {
  if (GameManager* gm = GameManager::Instance()) gm->AddEnemy(&object());
}

void CivilianCtrl::OnDestroy() {
  if (GameManager* gm = GameManager::Registered()) gm->RemoveEnemy(&object());
}

void CivilianCtrl::OnDisable() { world().Destroy(&object(), kRemoveAfter); }

void CivilianCtrl::Die() {
  // The removal is only scheduled, so the steps below still have a live object and "die" has 2.5 s
  // to play.
  world().Destroy(&object(), kRemoveAfter);
  if (auto* walker = object().GetBehaviour<PedestrianWalker>()) walker->SetEnabled(false);
  if (auto* anim = object().GetBehaviour<Animator>()) anim->Play("die");
  // With its collider off, the body lying there no longer blocks or catches anything.
  if (auto* body = object().GetBehaviour<CapsuleCollider>()) body->SetEnabled(false);
  if (GameManager* gm = GameManager::Instance()) {
    gm->ExpChange(getExpValue);
    gm->CirValeChange(getCirValue);
    gm->GetCoin(kCoins);
  }
  // The common step pays experience and crime a second time: a pedestrian's death counts double.
  BaseEnemy::Die();
}

}  // namespace hc
