/*
 * Runs one soldier's attacks, from the range check to the damage, and its removal from the scene.
 * FitPlayer sets the attack animation and, unless fitWithAnim is set, starts TimedAttack, which
 * aims, waits and hits; with fitWithAnim the hit comes through FitCallBack instead. Both ways end
 * in HitHero and take their aim from Target. OnEnable has to run first, as the other methods reach
 * the movement and the animation through the handles it sets. Death and switching off both pass
 * through LeaveLists, so a soldier that is merely switched off is destroyed 1 s later too.
 */
#include "enemies/sliode_enemy_ctrl.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/ground_movement.h"
#include "enemies/pooled_hit_effect.h"
#include "enemies/soldier_enemy_anim_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SliodeEnemyCtrl);

void SliodeEnemyCtrl::OnEnable() {
  SetUpHealthBar();
  if (!fitCtrl) fitCtrl = Handle<projectileActor>(object().GetBehaviourInChildren<projectileActor>(true));
  if (!fitCtrl && !reportedNoGun_) {
    log::Error("SliodeEnemyCtrl: soldier \"{}\" has no projectileActor gun among its children", object().path());
    reportedNoGun_ = true;
  }
  movement_ = Handle<GroundMovement>(object().GetBehaviour<GroundMovement>());
  anim_ = Handle<SoldierEnemyAnimCtrl>(object().GetBehaviour<SoldierEnemyAnimCtrl>());
  if (GroundMovement* move = movement_.get()) move->SetDefacultCtrl(anim_.get(), this);
  if (SoldierEnemyAnimCtrl* anim = anim_.get()) anim->ChangeAnimator(EnemyStatusType::IDLE, 1);
}

void SliodeEnemyCtrl::OnDisable() {
  isFitPlayer = false;  // its timed attack ended with the object
  LeaveLists();
}

// The movement's own target wins; without one the game manager's player is used, and null comes
// back when neither exists.
SceneObject* SliodeEnemyCtrl::Target() const {
  if (GroundMovement* move = movement_.get())
    if (SceneObject* t = move->target.get()) return t;
  GameManager* gm = GameManager::Registered();
  return gm ? gm->Player() : nullptr;
}

void SliodeEnemyCtrl::LeaveLists() {
  if (BornEnemyGroup* g = bornEnemyGroup.get()) g->Leave(object());
  if (BornEnemySystem* s = bornEnemySystem.get()) LeaveList(s->enemysInfo.normalEnemyList, object());
  world().Destroy(&object(), kRemoveAfterDeath);
}

void SliodeEnemyCtrl::FitPlayer(float speed) {
  SceneObject* hero = Target();
  SoldierEnemyAnimCtrl* anim = anim_.get();
  // A missing hero counts as infinitely far, which fails a finite range and leads to attack index
  // 0. Both limits are inclusive: with the default 0 to 15, a distance of 15 still attacks.
  float d = hero ? Distance(object().position(), hero->position()) : std::numeric_limits<float>::infinity();
  if (fitArea.x <= d && d <= fitArea.y) {
    if (anim) anim->ChangeAnimator(EnemyStatusType::ATTACK, speed != 0 ? 3 : fitType);
    if (!fitWithAnim) StartSequence(TimedAttack());
  } else if (anim) {
    anim->ChangeAnimator(EnemyStatusType::ATTACK, 0);
  }
}

Sequence SliodeEnemyCtrl::TimedAttack() {
  // FitPlayer may start this again while an attack is still waiting; the flag ends the second run
  // at once, so timed hits do not overlap.
  if (isFitPlayer) co_return;
  isFitPlayer = true;
  projectileActor* gun = fitCtrl.get();
  if (SceneObject* hero = Target(); gun && hero) {
    gun->object().LookAt(hero->position());
    gun->object().SetActive(true);
  }
  co_await WaitSeconds(fitFrequency);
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
  isFitPlayer = false;
  if (!holds)
    if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::普通敌人攻击, 1, object().position());
  // The gun is fetched anew because it may have gone during the wait, and it is switched off even
  // when the shot was held back.
  if (projectileActor* g = fitCtrl.get()) g->object().SetActive(false);
}

void SliodeEnemyCtrl::HitHero() {
  if (GameManager* gm = GameManager::Instance())
    gm->HPChange(world().random().RoundedRange(fitDamageArea.x, fitDamageArea.y));
}

void SliodeEnemyCtrl::FitCallBack() {
  // A soldier on the timed attack ignores the callback, so one attack cannot hit twice.
  if (!fitWithAnim || !alive()) return;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->GamePause()) return;
  if (SceneObject* hero = Target()) PosLookAt::RotationAt(object(), *hero);
  HitHero();
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::普通敌人攻击, 1, object().position());
}

void SliodeEnemyCtrl::OnSurvivedHit() {
  if (GroundMovement* move = movement_.get()) move->BeAttack();
}

void SliodeEnemyCtrl::Die() {
  if (SoldierEnemyAnimCtrl* anim = anim_.get()) anim->SetAnimtorParametar("DieType", 1);
  LeaveLists();
  BaseEnemy::Die();
}

}  // namespace hc
