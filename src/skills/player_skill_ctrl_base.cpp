/*
 * Starts the hero's skills, keeps the wingmen's birth point beside the hero and winds the skills
 * down when the controller is disabled or destroyed. Start takes one of two paths: the melee hero
 * only looks up its combo controller, which receives the relayed animation events, while the gun
 * hero gets its base damage and its loops. OnDisable and OnDestroy both run EndSkills, which
 * leaves attackWanted_ as it is so that OnEnable can start the attack again.
 */
#include "skills/player_skill_ctrl_base.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/magic_beam_script.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PlayerSkillCtrlBase);

void PlayerSkillCtrlBase::Start() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->Vars().gameDefcultConfig.isHulk) {
    // The melee hero attacks through its combos; only the gun hero runs the automatic attack.
    if (!hulkCtrl) hulkCtrl = Handle<HulkMove>(object().GetBehaviourInParent<HulkMove>());
    return;
  }
  if (hc::projectileActor* gun = projectileActor.get()) gun->fitPower = fitDefault;
  // The attack loop sets the gun to fitDefault + fitPowerTotal before each burst, so zero here
  // means base damage only.
  fitPowerTotal = 0;
  StartSpecialSkills();  // the wingman loop, then the normal attack and the rocket loop
}

void PlayerSkillCtrlBase::LateUpdate() {
  // The wingmen's birth point travels with the hero.
  if (SceneObject* group = rebortClass.rebortBornGroup.get()) group->SetPosition(object().position() - posSetr);
}

void PlayerSkillCtrlBase::OnDisable() { EndSkills(); }

// A second pass through EndSkills finds the holds cleared and leaves the shared flags alone.
// EndSkills does not touch the owned effects, so they are destroyed here.
void PlayerSkillCtrlBase::OnDestroy() {
  EndSkills();
  if (world().tearingDown()) return;
  for (ObjectRef& r : ownedEffects_)
    if (SceneObject* o = r.get()) world().Destroy(o);
  ownedEffects_.clear();
}

void PlayerSkillCtrlBase::EndSkills() {
  // This object's sequences end here. What they held would otherwise stay held for good: a marked burst
  // blocks the attack loop, and the shared flags keep the overlay frozen, the laser's walk rule and the
  // melee crush on for a hero whose skills are gone.
  isFit = false;
  lockFit = false;
  // StartNormalAttack starts a loop only while this handle is empty; clearing it lets OnEnable
  // start a new one.
  normalAttack_ = {};
  // Must be tested before fitLV is zeroed below. The effect is switched off only if it lives in
  // this world.
  if (fitLV == kSuperPowerFitLV) {  // the super power was running
    int i = GetGiftSkill(GiftSkillType::超级强化);
    SceneObject* fx = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get();
    if (fx && &fx->world() == &world() && !world().tearingDown()) fx->SetActive(false);
  }
  superPowerCountdown_ = {};
  fitLV = 0;
  fitPowerTotal = 0;
  StopGun();
  if (GameManager* gm = GameManager::Instance()) {
    // The flag is cleared only if this controller holds it, and all its holds are dropped at once
    // by the reset below.
    if (wuDiHolds_ > 0) gm->wuDiTime = false;
    if (holdsLayzer_) {
      int i = GetGiftSkill(GiftSkillType::超级激光);
      if (SceneObject* o = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get())
        if (auto* beam = o->GetBehaviourInChildren<MagicBeamScript>(true)) {
          beam->ExcitLazer();
          if (!world().tearingDown()) beam->object().SetActive(false);
        }
      // Outside the beam lookup, so the flags are handed back even when the entry or its beam is
      // gone.
      gm->IsLayzer(false);
      gm->lockSecoundUI = false;
    }
  }
  wuDiHolds_ = 0;
  holdsLayzer_ = false;
  if (!world().tearingDown()) {
    if (SceneObject* o = layzerEquipment_.get()) world().Destroy(o);
    if (SceneObject* o = layzerSound_.get()) world().Destroy(o);
  }
  if (Animator* a = Anim()) a->speed = 1;
}

SceneObject& PlayerSkillCtrlBase::Hero() const { return object().parent() ? *object().parent() : object(); }

void PlayerSkillCtrlBase::Own(SceneObject& effect) {
  // Handles that have gone empty are dropped first, so the list does not grow with every effect
  // spawned.
  std::erase_if(ownedEffects_, [](const ObjectRef& r) { return !r; });
  ownedEffects_.push_back(effect.handle());
}

int PlayerSkillCtrlBase::GetGiftSkill(GiftSkillType type) const {
  for (size_t i = 0; i < giftSkillInfo.size(); ++i)
    if (giftSkillInfo[i].skillType == type) return static_cast<int>(i);
  return -1;
}

const GiftSkillInfo* PlayerSkillCtrlBase::GiftEntry(GiftSkillType type) {
  int i = GetGiftSkill(type);
  if (i < 0 || !giftSkillInfo[i].skillObject.get()) {
    log::Error(kNoGiftSkill, NameOf(type), object().path());
    return nullptr;
  }
  // Points into giftSkillInfo, so it is valid only until that vector changes size.
  return &giftSkillInfo[i];
}

void PlayerSkillCtrlBase::ChangeLayer(SceneObject& t, int layer) {
  for (SceneObject* c : t.children()) ChangeLayer(*c, layer);
  t.SetLayer(layer);
}

Sequence PlayerSkillCtrlBase::Delay(float seconds, std::function<void()> callBack) {
  co_await WaitSeconds(seconds);
  if (callBack) callBack();
}

// Records the offset that LateUpdate subtracts: with the hero at x = 10 and the group at x = 8,
// posSetr.x is 2, and a hero at x = 15 puts the group at 13.
void PlayerSkillCtrlBase::InitCompanionPos() {
  if (SceneObject* group = rebortClass.rebortBornGroup.get()) posSetr = object().position() - group->position();
}

Animator* PlayerSkillCtrlBase::Anim() const { return object().GetBehaviour<Animator>(); }

void PlayerSkillCtrlBase::SetGiftSkill(int value) {
  if (Animator* a = Anim()) a->SetInteger("GiftSkill", value);
}

void PlayerSkillCtrlBase::StopGun() {
  if (hc::projectileActor* gun = projectileActor.get()) gun->FireEnd();
}

void PlayerSkillCtrlBase::OnPutingFireOff() { StopGun(); }

void PlayerSkillCtrlBase::OnAnimStart(int index) {
  // Only start event 0 is relayed; the other two relays pass on whatever index they get.
  if (index == 0 && hulkCtrl) hulkCtrl->OnHulkAnimStart(0);
}

void PlayerSkillCtrlBase::OnAnimCallBack(int index) {
  if (hulkCtrl) hulkCtrl->OnHulkAnimCallBack(index);
}

void PlayerSkillCtrlBase::OnAnimEnd(int index) {
  if (hulkCtrl) hulkCtrl->OnHulkAnimEnd(index);
}

void PlayerSkillCtrlBase::MoveAudio() { AudioManager::Instance()->AudioPlayerEffect(SoundType::移动脚步, 3); }

void PlayerSkillCtrlBase::OnBigSkill() {
  if (SceneObject* big = object().Find("大招")) big->SetActive(true);
}

}  // namespace hc
