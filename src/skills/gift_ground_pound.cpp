// Ground pound, the melee hero's gift: the "FitGround" animation on the attack layer; its events hold the
// stick, strike the ground in front (the effect's hit volume deals the damage) and give the stick back.
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "hero/camera_shake.h"
#include "hero/player_ctrl.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/skill_controller.h"

namespace hc {

namespace {
constexpr int kAttackLayer = 1;
constexpr float kImpactScale = 1.8f;
constexpr float kImpactLife = 5, kFallLife = 3;
}  // namespace

void SkillController::OnGroundAttackClick() {
  if (!GiftEntry(GiftSkillType::GroundPound)) return;
  Animator* anim = Anim();
  if (!anim) return;
  anim->Play(MeleeCombos::kPoundState, kAttackLayer);
  // The layer's weight goes back to 0 in OnGroundPoundExit.
  anim->SetLayerWeight(kAttackLayer, 1);
  FeatureTally::Note(world(), "skillCast:7");
  // The pound moves the legs too.
  if (MeleeCombos* hulk = hulkCtrl.get())
    if (AvatarMask* mask = hulk->avatarMask.get()) {
      mask->SetHumanoidBodyPartActive(AvatarMaskBodyPart::LeftLeg, true);
      mask->SetHumanoidBodyPartActive(AvatarMaskBodyPart::RightLeg, true);
    }
}

// Starts the impact and sets freeMove and lockMove together. OnGroundPoundExit clears both, so
// each start needs its exit, or the hero's lockMove stays set.
void SkillController::OnGroundPoundStart() {
  StartSequence(GroundPoundImpact());
  if (MeleeCombos* hulk = hulkCtrl.get()) hulk->freeMove = true;
  if (PlayerCtrl* ctrl = object().GetBehaviourInParent<PlayerCtrl>()) ctrl->lockMove = true;
}

Sequence SkillController::GroundPoundImpact() {
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::TankCannon);
  // The blow on the ground is felt in the view.
  CameraShake::ShakeView(world());
  // Without an entry only the effect is left out; the sound and the shake have already happened.
  if (const GiftSkillInfo* entry = GiftEntry(GiftSkillType::GroundPound)) {
    SceneObject* fx = world().Clone(*entry->skillObject, &object());
    fx->SetPosition(object().position() + object().forward());
    // The pitch is turned by -90 and the heading kept: a hero at (0, 30, 0) gives the effect (-90,
    // 30, 0).
    fx->SetEulerAngles(object().eulerAngles() + Vec3(-90, 0, 0));
    fx->SetParent(nullptr);
    // Set after detaching, so 1.8 is the size in the world whatever the hero's own scale;
    // detached, the effect also stays put when the hero moves on.
    fx->SetLocalScale(Vec3(kImpactScale));
    fx->SetActive(true);
    world().Destroy(fx, kImpactLife);
  }
  co_await WaitSeconds(0.2f);
}

// Leaves a detached effect at the entry's start point, or where the clone appeared if none is set.
// Returns null without an entry; otherwise the object is destroyed after 3 s, so a caller must not
// keep the pointer longer.
SceneObject* SkillController::FallDown() {
  const int index = GetGiftSkill(GiftSkillType::GroundPound);
  log::Debug("SDADAS{}", index);
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::GroundPound);
  if (!entry) return nullptr;
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::TankCannon);
  SceneObject* fx = world().Clone(*entry->skillObject, &object());
  if (SceneObject* at = entry->skillInitTrans.get()) fx->SetPosition(at->position());
  fx->SetParent(nullptr);
  fx->SetActive(true);
  world().Destroy(fx, kFallLife);
  return fx;
}

// Ends the pound: hides the attack layer, resets the animator's "IsFit" and "FitIndex", and undoes
// the two movement flags from OnGroundPoundStart. The flags are cleared even when there is no
// animator.
void SkillController::OnGroundPoundExit() {
  if (Animator* anim = Anim()) {
    anim->SetLayerWeight(kAttackLayer, 0);
    anim->SetBool("IsFit", false);
    anim->SetInteger("FitIndex", 0);
  }
  if (MeleeCombos* hulk = hulkCtrl.get()) hulk->freeMove = false;
  if (PlayerCtrl* ctrl = object().GetBehaviourInParent<PlayerCtrl>()) ctrl->lockMove = false;
}

}  // namespace hc
