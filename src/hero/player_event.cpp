/*
 * Applies the worn skin once at creation, then runs one of two per-frame branches chosen by
 * isHulk. Both take their state from GameManager: the gun branch mirrors the locked target into
 * the skill controller and animator, the melee branch damages tagged objects near the hero.
 */
#include "hero/player_event.h"

#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "hero/player_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/render/renderer.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/skill_controller.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PlayerEvent);

void PlayerEvent::Awake() {
  PlayerConfig& player = GameManager::Instance()->Vars().playerConfig;
  // Nothing chosen yet (no skin worn): the model keeps its authored look.
  if (player.nowUseMarital.empty()) return;
  SceneObject* holder = object().GetChild(0);
  if (SceneObject* model = holder ? holder->GetChild(0) : nullptr)
    for (MeshRenderer* r : model->GetBehavioursInChildren<MeshRenderer>(true))
      if (auto m = r->material()) m->SetMainTexture(player.nowUseMarital);
  // Skins and melee skills pair by index, so wearing skin 2 unlocks skill 2; the size check covers
  // a skin list longer than the skill list.
  for (size_t i = 0; i < player.skinInfos.size(); ++i)
    if (player.nowUseMarital == player.skinInfos[i].spriteMaritalTexture && i < player.skillInfos_Hulk.size())
      player.skillInfos_Hulk[i].isLock = false;
}

void PlayerEvent::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm->Vars().gameDefaultConfig.isHulk) {
    SkillController* skills = object().GetBehaviourInChildren<SkillController>(true);
    PlayerCtrl* ctrl = object().GetBehaviour<PlayerCtrl>();
    Animator* anim = ctrl ? ctrl->playerAnim.get() : nullptr;
    SceneObject* target = gm->outPos.get();
    // Written each frame, so losing the target also ends the firing.
    if (skills) skills->isFiring = target != nullptr;
    if (target) PosLookAt::RotationAt(object(), *target);
    // MeleeCombos steers its combos with this same flag, so this write must stay in the gun hero's
    // branch.
    if (anim) anim->SetBool("IsFit", target != nullptr);
    return;
  }
  if (!gm->wuDiTime) return;
  const Vec3 here = object().position();
  // Distance is measured between object positions, height included; an enemy exactly 2 away is
  // spared.
  auto crush = [&](const char* tag, float reach) {
    for (SceneObject* o : world().FindAllWithTag(tag))
      if (glm::distance(o->position(), here) < reach) o->SendMessage("BeAttack", kCrushDamage);
  };
  crush("Enemy", kCrushEnemyDistance);
  crush("Car", kCrushCarDistance);
}

}  // namespace hc
