// Super power: ten seconds of the bigger projectile kinds with 10 more damage each, and the invincibility
// flag. Pressing it again while it runs renews the ten seconds; one countdown serves both presses.
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/scene_object.h"
#include "skills/player_skill_ctrl_base.h"

namespace hc {

void PlayerSkillCtrlBase::OnGiftSuperPower() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::超级强化);
  if (!entry) return;
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::超级强化, 2);
  StopGun();
  onGiftSuperPowerWait = onGiftSuperPower;
  entry->skillObject->SetActive(true);
  if (!superPowerCountdown_) {
    HoldWuDi();
    superPowerCountdown_ = StartSequence(SuperPowerCountdown());
  }
  fitLV = kSuperPowerFitLV;
  fitPowerTotal = fitPower;
}

Sequence PlayerSkillCtrlBase::SuperPowerCountdown() {
  while (onGiftSuperPowerWait > 0) {
    co_await WaitSeconds(1);
    onGiftSuperPowerWait -= 1;
  }
  superPowerCountdown_ = {};
  int i = GetGiftSkill(GiftSkillType::超级强化);
  if (SceneObject* fx = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get()) fx->SetActive(false);
  fitLV = 0;
  fitPowerTotal = 0;
  ReleaseWuDi();
}

void PlayerSkillCtrlBase::GiftSuperPowerExcit() {
  lockFit = false;
  SetGiftSkill(0);
}

void PlayerSkillCtrlBase::HoldWuDi() {
  ++wuDiHolds_;
  GameManager::Instance()->wuDiTime = true;
}

void PlayerSkillCtrlBase::ReleaseWuDi() {
  if (wuDiHolds_ <= 0) return;
  // Super power and the sprint may overlap: the first to end leaves the flag to the other.
  if (--wuDiHolds_ == 0)
    if (GameManager* gm = GameManager::Instance()) gm->wuDiTime = false;
}

}  // namespace hc
