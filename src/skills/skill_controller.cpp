/*
 * Starts the hero's skills, passes the model's animation events on, and puts everything back when
 * the controller goes. Start either finds the melee hero's combo controller or readies the gun and
 * starts the loops, which run as sequences. Disabling and destroying share EndSkills, which uses
 * the hold markers and attackLV to decide what is still to be undone; destroying also removes the
 * effects registered through Own.
 */
#include "skills/skill_controller.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "hero/player_ctrl.h"
#include "platform/log.h"
#include "platform/render/particle_system.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/super_laser_beam.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SkillController);

void SkillController::Start() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->Vars().gameDefaultConfig.isHulk) {
    // The melee hero attacks through its combos; only the gun hero runs the automatic attack.
    if (!hulkCtrl) hulkCtrl = Handle<MeleeCombos>(object().GetBehaviourInParent<MeleeCombos>());
    return;
  }
  if (hc::Gun* gun = Gun.get()) gun->attackPower = attackDefault;
  // Cleared before the loops start, because the normal attack adds this bonus to attackDefault for
  // every burst.
  attackPowerTotal = 0;
  StartSpecialSkills();  // the wingman loop, then the normal attack and the rocket loop
}

void SkillController::LateUpdate() {
  // The wingmen's birth point travels with the hero.
  if (SceneObject* group = wingmanSquadron.robotBornGroup.get()) group->SetPosition(object().position() - posSetr);
}

void SkillController::OnDisable() { EndSkills(); }

void SkillController::OnDestroy() {
  EndSkills();
  if (world().tearingDown()) return;
  for (ObjectRef& r : ownedEffects_)
    if (SceneObject* o = r.get()) world().Destroy(o);
  ownedEffects_.clear();
}

void SkillController::EndSkills() {
  // This object's sequences end here. What they held would otherwise stay held for good: a marked burst
  // blocks the attack loop, and the shared flags keep the overlay frozen, the laser's walk rule and the
  // melee crush on for a hero whose skills are gone.
  isAttacking = false;
  lockAttack = false;
  // StartNormalAttack starts a loop only when this handle is empty, so clearing it lets the next
  // OnEnable start a fresh one.
  normalAttack_ = {};
  // attackLV doubles as the sign that the super power is on, so it has to be tested before it is
  // reset below.
  if (attackLV == kSuperPowerAttackLV) {  // the super power was running
    int i = GetGiftSkill(GiftSkillType::SuperPower);
    SceneObject* fx = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get();
    if (fx && &fx->world() == &world() && !world().tearingDown()) fx->SetActive(false);
  }
  superPowerCountdown_ = {};
  attackLV = 0;
  attackPowerTotal = 0;
  StopGun();
  if (GameManager* gm = GameManager::Instance()) {
    // Shared flags are cleared only if this controller holds them; one set elsewhere is left
    // alone.
    if (wuDiHolds_ > 0) gm->wuDiTime = false;
    if (holdsLayzer_) {
      int i = GetGiftSkill(GiftSkillType::SuperLaser);
      if (SceneObject* o = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get())
        if (auto* beam = o->GetBehaviourInChildren<SuperLaserBeam>(true)) {
          beam->ExitLaser();
          if (!world().tearingDown()) beam->object().SetActive(false);
        }
      gm->IsLayzer(false);
      gm->lockTargetingOverlay = false;
    }
  }
  // With the holds dropped, a second pass, such as OnDestroy after OnDisable, does not clear flags
  // that someone else has set in between.
  wuDiHolds_ = 0;
  holdsLayzer_ = false;
  if (!world().tearingDown()) {
    if (SceneObject* o = layzerEquipment_.get()) world().Destroy(o);
    if (SceneObject* o = layzerSound_.get()) world().Destroy(o);
  }
  if (Animator* a = Anim()) a->speed = 1;
}

SceneObject& SkillController::Hero() const { return object().parent() ? *object().parent() : object(); }

void SkillController::Own(SceneObject& effect) {
  // Effects that have already gone are dropped at each addition, so the list does not grow with
  // dead handles.
  std::erase_if(ownedEffects_, [](const ObjectRef& r) { return !r; });
  ownedEffects_.push_back(effect.handle());
}

int SkillController::GetGiftSkill(GiftSkillType type) const {
  for (size_t i = 0; i < giftSkillInfo.size(); ++i)
    if (giftSkillInfo[i].skillType == type) return static_cast<int>(i);
  return -1;
}

// The returned pointer points into giftSkillInfo and holds only until that vector changes.
const GiftSkillInfo* SkillController::GiftEntry(GiftSkillType type) {
  int i = GetGiftSkill(type);
  if (i < 0 || !giftSkillInfo[i].skillObject.get()) {
    log::Error(kNoGiftSkill, NameOf(type), object().path());
    return nullptr;
  }
  return &giftSkillInfo[i];
}

void SkillController::ChangeLayer(SceneObject& t, int layer) {
  for (SceneObject* c : t.children()) ChangeLayer(*c, layer);
  t.SetLayer(layer);
}

Sequence SkillController::Delay(float seconds, std::function<void()> callBack) {
  co_await WaitSeconds(seconds);
  if (callBack) callBack();
}

void SkillController::InitCompanionPos() {
  // LateUpdate subtracts this offset again: with the hero at x 10 and the group at 7 it is 3, so a
  // hero at 20 puts the group at 17.
  if (SceneObject* group = wingmanSquadron.robotBornGroup.get()) posSetr = object().position() - group->position();
}

Animator* SkillController::Anim() const { return object().GetBehaviour<Animator>(); }

void SkillController::SetGiftSkill(int value) {
  if (Animator* a = Anim()) a->SetInteger("GiftSkill", value);
}

void SkillController::StopGun() {
  if (hc::Gun* gun = Gun.get()) gun->FireEnd();
}

void SkillController::OnPutingFireOff() { StopGun(); }

void SkillController::OnAnimStart(int index) {
  // Only index 0 is passed on, while the callback and end events below forward every index.
  if (index == 0 && hulkCtrl) hulkCtrl->OnHulkAnimStart(0);
}

void SkillController::OnAnimCallBack(int index) {
  if (hulkCtrl) hulkCtrl->OnHulkAnimCallBack(index);
}

void SkillController::OnAnimEnd(int index) {
  if (hulkCtrl) hulkCtrl->OnHulkAnimEnd(index);
}

void SkillController::MoveAudio() { AudioManager::Instance()->AudioPlayerEffect(SoundType::Footsteps, 3); }

void SkillController::OnBigSkill() {
  SceneObject* big = object().Find("大招");
  if (!big) return;
  big->SetActive(false);
  big->SetActive(true);
  ParticleSystem* burst = big->GetBehaviour<ParticleSystem>();
  // A looping effect never plays out, so no hiding is scheduled for it.
  if (!burst || burst->loop) return;
  ObjectRef shown = big->handle();
  // A hide left from the last showing would cut this one short: with a 2 s burst shown again at
  // 1.5 s, the old call would hide it at 2 s instead of 3.5 s.
  if (bigSkillHide_) CancelInvoke(bigSkillHide_);
  bigSkillHide_ = Invoke([shown] {
    if (SceneObject* o = shown.get()) o->SetActive(false);
  }, burst->totalDuration());
}

void SkillController::IsFire() {
  if (PlayerCtrl* hero = object().GetBehaviourInParent<PlayerCtrl>()) hero->IsFire();
}

}  // namespace hc
