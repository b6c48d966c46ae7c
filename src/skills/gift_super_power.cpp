// Super power: ten seconds of the bigger projectile kinds with 10 more damage each, and the invincibility
// flag. Pressing it again while it runs renews the ten seconds; one countdown serves both presses.
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "platform/scene_object.h"
#include "skills/skill_controller.h"

namespace hc {

void SkillController::OnGiftSuperPower() {
  const GiftSkillInfo* entry = GiftEntry(GiftSkillType::SuperPower);
  if (!entry) return;
  FeatureTally::Note(world(), "skillCast:2");
  if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(SoundType::SuperPower, 2);
  StopGun();
  onGiftSuperPowerWait = onGiftSuperPower;
  entry->skillObject->SetActive(true);
  if (!superPowerCountdown_) {
    HoldInvincibility();
    superPowerCountdown_ = StartSequence(SuperPowerCountdown());
  }
  attackLV = kSuperPowerAttackLV;
  attackPowerTotal = attackPower;
}

Sequence SkillController::SuperPowerCountdown() {
  while (onGiftSuperPowerWait > 0) {
    co_await WaitSeconds(1);
    onGiftSuperPowerWait -= 1;
  }
  superPowerCountdown_ = {};
  int i = GetGiftSkill(GiftSkillType::SuperPower);
  if (SceneObject* fx = i < 0 ? nullptr : giftSkillInfo[i].skillObject.get()) fx->SetActive(false);
  attackLV = 0;
  attackPowerTotal = 0;
  ReleaseInvincibility();
}

void SkillController::GiftSuperPowerExit() {
  lockAttack = false;
  SetGiftSkill(0);
}

void SkillController::HoldInvincibility() {
  ++wuDiHolds_;
  GameManager::Instance()->wuDiTime = true;
}

void SkillController::ReleaseInvincibility() {
  if (wuDiHolds_ <= 0) return;
  // Super power and the sprint may overlap: the first to end leaves the flag to the other.
  if (--wuDiHolds_ == 0)
    if (GameManager* gm = GameManager::Instance()) gm->wuDiTime = false;
}

}  // namespace hc
