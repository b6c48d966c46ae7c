/*
 * Carries a soldier's attack from the range test to the hero's loss of health, and takes the
 * soldier out of play. AttackHero is the entry: in range it starts TimedAttack, or with
 * attackWithAnim leaves the hit to AttackCallback, and both finish in HitHero. These calls share
 * the handles set in OnEnable. Die and OnDisable each go through LeaveLists, so switching a
 * soldier off also destroys it 1 s later.
 */
#include "enemies/soldier_ctrl.h"

#include "core/hero_attackers.h"
#include "core/audio_manager.h"
#include "core/deadline.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/ground_movement.h"
#include "enemies/pooled_hit_effect.h"
#include "enemies/soldier_animator.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SoldierCtrl);

void SoldierCtrl::OnEnable() {
  SetUpHealthBar();
  if (!attackCtrl) attackCtrl = Handle<Gun>(object().GetBehaviourInChildren<Gun>(true));
  // Logged once per soldier, however often it is enabled. The message gives the content key
  // SliodeEnemyCtrl, not the class name.
  if (!attackCtrl && !reportedNoGun_) {
    log::Error("SliodeEnemyCtrl: soldier \"{}\" has no projectileActor gun among its children", object().path());
    reportedNoGun_ = true;
  }
  movement_ = Handle<GroundMovement>(object().GetBehaviour<GroundMovement>());
  anim_ = Handle<SoldierAnimator>(object().GetBehaviour<SoldierAnimator>());
  if (GroundMovement* move = movement_.get()) move->SetDefaultCtrl(anim_.get(), this);
  if (SoldierAnimator* anim = anim_.get()) anim->ChangeAnimator(EnemyStatusType::IDLE, 1);
}

void SoldierCtrl::OnDisable() {
  isAttackingHero = false;  // its timed attack ended with the object
  LeaveLists();
}

SceneObject* SoldierCtrl::Target() const {
  if (GroundMovement* move = movement_.get())
    if (SceneObject* t = move->target.get()) return t;
  GameManager* gm = GameManager::Registered();
  return gm ? gm->Player() : nullptr;
}

void SoldierCtrl::LeaveLists() {
  if (EnemySquad* g = bornEnemyGroup.get()) g->Leave(object());
  if (EnemySpawner* s = bornEnemySystem.get()) LeaveList(s->enemysInfo.normalEnemyList, object());
  world().Destroy(&object(), kRemoveAfterDeath);
}

void SoldierCtrl::AttackHero(float speed) {
  SceneObject* hero = Target();
  SoldierAnimator* anim = anim_.get();
  // Both range limits are inclusive; a missing hero counts as infinitely far, fails a finite range
  // and ends in AttackType 0.
  float d = hero ? Distance(object().position(), hero->position()) : std::numeric_limits<float>::infinity();
  if (attackRange.x <= d && d <= attackRange.y) {
    if (anim) anim->ChangeAnimator(EnemyStatusType::ATTACK, speed != 0 ? 3 : attackType);
    if (!attackWithAnim) StartSequence(TimedAttack());
  } else if (anim) {
    anim->ChangeAnimator(EnemyStatusType::ATTACK, 0);
  }
}

// A call during a running attack returns at once. Otherwise the wait ends at a due time chained
// from attackDue_: if the last attack was due at 10.0 and this one follows on at 10.02 with a
// frequency of 0.3, it hits at about 10.3, not 10.32.
Sequence SoldierCtrl::TimedAttack() {
  if (isAttackingHero) co_return;
  isAttackingHero = true;
  Gun* gun = attackCtrl.get();
  if (SceneObject* hero = Target(); gun && hero) {
    gun->object().LookAt(hero->position());
    gun->object().SetActive(true);
  }
  // Attacks that follow on one another keep the authored period at any frame rate.
  co_await Until(DeadlinePassed(*this, ChainedDeadline(attackDue_, world().time().time, attackFrequency)));
  GameManager* gm = GameManager::Instance();
  // Killed while aiming, or the game paused (a cut-in): the shot is never fired.
  bool holds = !alive() || (gm && gm->GamePause());
  if (!holds) {
    if (SceneObject* hero = Target()) {
      PosLookAt::RotationAt(object(), *hero);
      ShowPooledHitEffect(PoolGameType::SoldierAtkPlayerEffect, hero->position());
    }
    HitHero();
  }
  // Cleared when the shot was held back too; left set, the guard at the top would refuse later
  // attacks.
  isAttackingHero = false;
  if (!holds)
    if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::SoldierAttack, 1, object().position());
  if (Gun* g = attackCtrl.get()) g->object().SetActive(false);
}

void SoldierCtrl::HitHero() {
  // Noting the soldier as an attacker goes with the damage: without a game manager neither
  // happens.
  if (GameManager* gm = GameManager::Instance()) {
    gm->HPChange(world().random().RoundedRange(attackDamageArea.x, attackDamageArea.y));
    HeroAttackers::Note(world(), object());
  }
}

void SoldierCtrl::AttackCallback() {
  if (!attackWithAnim || !alive()) return;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GamePause()) return;
  if (SceneObject* hero = Target()) PosLookAt::RotationAt(object(), *hero);
  HitHero();
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::SoldierAttack, 1, object().position());
}

void SoldierCtrl::OnSurvivedHit() {
  if (GroundMovement* move = movement_.get()) move->BeAttack();
}

void SoldierCtrl::Die() {
  if (SoldierAnimator* anim = anim_.get()) anim->SetAnimtorParametar("DieType", 1);
  // Starts the 1 s removal delay, which leaves the death animation time to show.
  LeaveLists();
  BaseEnemy::Die();
}

}  // namespace hc
