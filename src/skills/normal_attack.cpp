// The gun hero's normal attack: while the crosshair holds a target, the gun fires gatling bursts (one every
// 0.2 s, open 0.1 s) or laser bursts (three shots 0.1 s apart, then 0.85 s of rest) at it.
#include "city/target_marker.h"
#include "core/audio_manager.h"
#include "core/deadline.h"
#include "core/game_manager.h"
#include "platform/scene_object.h"
#include "skills/skill_controller.h"

namespace hc {

SequenceHandle SkillController::StartNormalAttack() {
  attackWanted_ = true;
  if (!normalAttack_) normalAttack_ = StartSequence(NormalAttackLoop());
  return normalAttack_;
}

void SkillController::OnEnable() {
  // Switching the hero off ended the loop with its other sequences; it comes back with the hero.
  if (attackWanted_) StartNormalAttack();
  RestartSpecialSkills();
}

Sequence SkillController::NormalAttackLoop() {
  auto gm = [] { return GameManager::Instance(); };
  auto sound = [](SoundType type, int channel) {
    if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(type, channel);
  };
  // Bursts that follow on one another count from the last one's deadline, not from the frame that ran it,
  // so the gun keeps its authored rate at any frame rate; a wait for the fire button starts afresh.
  double due = -1;
  auto after = [this, &due](double seconds) {
    due = (due < 0 ? world().time().time : due) + seconds;
    return Until(DeadlinePassed(*this, due));
  };
  for (;;) {
    // Entry: one burst at a time, none while driving the mech.
    while (gm()->Isdrive() || isAttacking) {
      due = -1;
      co_await WaitSeconds(0.1f);
    }
    isAttacking = true;
    // Check: a target, and no gift skill holding the gun.
    while (lockAttack || !isFiring || gm()->Isdrive() || !Gun) {
      due = -1;
      co_await WaitSeconds(1);
    }

    // Aim: a target without a marker keeps the gun's last direction.
    target = gm()->outPos;
    if (SceneObject* t = target.get())
      if (TargetMarker* tag = t->GetBehaviour<TargetMarker>())
        Gun->object().LookAt(t->position() + tag->PosUIOff);

    if (normalSkillType == NormalSkillType::Gatling) {
      sound(SoundType::Gatling, 2);
      Gun->bombType = attackLV;
      // The damage goes on the gun before its first shot, so that shot carries the bonus too.
      Gun->attackPower = attackDefault + attackPowerTotal;
      Gun->FireStart();
      co_await after(kBurstSeconds);
      StopGun();
      isAttacking = false;
      co_await after(kBurstSeconds);
      continue;
    }

    // The laser chooses its kind before its first shot: after a gatling burst or the end of the super
    // power the gun still holds the previous kind.
    Gun->bombType = attackLV + kLaserKindOffset;
    for (int shot = 0; shot < kLaserShots; ++shot) {
      if (!Gun) break;
      sound(SoundType::SmallLaser, 3);
      Gun->attackPower = attackDefault + attackPowerTotal;
      Gun->FireStart();
      co_await after(kBurstSeconds);
    }
    StopGun();
    co_await after(0.75f);
    if (Gun) Gun->bombType = attackLV + kLaserKindOffset;
    co_await after(kBurstSeconds);
    isAttacking = false;
  }
}

}  // namespace hc
