// The gun hero's normal attack: while the crosshair holds a target, the gun fires gatling bursts (one every
// 0.2 s, open 0.1 s) or laser bursts (three shots 0.1 s apart, then 0.85 s of rest) at it.
#include "city/artical_tag.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/scene_object.h"
#include "skills/player_skill_ctrl_base.h"

namespace hc {

SequenceHandle PlayerSkillCtrlBase::StartNormalAttack() {
  attackWanted_ = true;
  if (!normalAttack_) normalAttack_ = StartSequence(NormalAttackLoop());
  return normalAttack_;
}

void PlayerSkillCtrlBase::OnEnable() {
  // Switching the hero off ended the loop with its other sequences; it comes back with the hero.
  if (attackWanted_) StartNormalAttack();
  RestartSpecialSkills();
}

Sequence PlayerSkillCtrlBase::NormalAttackLoop() {
  auto gm = [] { return GameManager::Instance(); };
  auto sound = [](SoundType type, int channel) {
    if (AudioManager* a = AudioManager::Instance()) a->AudioPlayerEffect(type, channel);
  };
  for (;;) {
    // Entry: one burst at a time, none while driving the mech.
    while (gm()->Isdrive() || isFit) co_await WaitSeconds(0.1f);
    isFit = true;
    // Check: a target, and no gift skill holding the gun.
    while (lockFit || !isFiring || gm()->Isdrive() || !projectileActor) co_await WaitSeconds(1);

    // Aim: a target without a marker keeps the gun's last direction.
    target = gm()->outPos;
    if (SceneObject* t = target.get())
      if (ArticalTag* tag = t->GetBehaviour<ArticalTag>())
        projectileActor->object().LookAt(t->position() + tag->PosUIOff);

    if (normalSkillType == NormalSkillType::加特林) {
      sound(SoundType::加特林, 2);
      projectileActor->bombType = fitLV;
      // The damage goes on the gun before its first shot, so that shot carries the bonus too.
      projectileActor->fitPower = fitDefault + fitPowerTotal;
      projectileActor->FireStart();
      co_await WaitSeconds(kBurstSeconds);
      StopGun();
      isFit = false;
      co_await WaitSeconds(kBurstSeconds);
      continue;
    }

    // The laser chooses its kind before its first shot: after a gatling burst or the end of the super
    // power the gun still holds the previous kind.
    projectileActor->bombType = fitLV + kLaserKindOffset;
    for (int shot = 0; shot < kLaserShots; ++shot) {
      if (!projectileActor) break;
      sound(SoundType::小激光, 3);
      projectileActor->fitPower = fitDefault + fitPowerTotal;
      projectileActor->FireStart();
      co_await WaitSeconds(kBurstSeconds);
    }
    StopGun();
    co_await WaitSeconds(0.75f);
    if (projectileActor) projectileActor->bombType = fitLV + kLaserKindOffset;
    co_await WaitSeconds(kBurstSeconds);
    isFit = false;
  }
}

}  // namespace hc
