/*
 * Runs the armored car's gun attack on the hero. AttackHero turns the car and, within range,
 * starts Attack, which switches the gun on, waits out the attack period and then deals the damage.
 * isAttackingHero joins the two: it stays set through the wait, so starting Attack again meanwhile
 * changes nothing.
 */
#include "enemies/armored_car_ctrl.h"

#include "core/hero_attackers.h"
#include "core/audio_manager.h"
#include "core/deadline.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/enemy_spawner.h"
#include "enemies/ground_movement.h"
#include "enemies/pooled_hit_effect.h"
#include "enemies/gun.h"
#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ArmoredCarCtrl);

ArmoredCarCtrl::ArmoredCarCtrl() {
  hpCubePos = {1, 3.94f, 0};
  hpCubeSca = {2.12f, 0.18f, 0.18f};
}

void ArmoredCarCtrl::OnEnable() {
  ArmoredVehicleEnemy::OnEnable();
  // A gun already assigned is kept. With none found among the children either, attackCtrl stays
  // empty and GunOn does nothing.
  if (!attackCtrl)
    if (auto* gun = object().GetBehaviourInChildren<Gun>(true)) attackCtrl = gun->object().handle();
}

void ArmoredCarCtrl::RegisterWith(GroundMovement& movement) { movement.SetJeepDefaultCtrl(this); }

std::vector<ObjectRef>& ArmoredCarCtrl::SpawnerList(EnemySpawner& system) {
  return system.enemysInfo.armoredCarList;
}

void ArmoredCarCtrl::GunOn(bool on) {
  if (SceneObject* gun = attackCtrl.get()) gun->SetActive(on);
}

void ArmoredCarCtrl::AttackHero(float) {
  SceneObject* hero = Target();
  if (!hero) return;
  PosLookAt::RotationAt(object(), *hero, kTurnSeconds);
  float d = Distance(object().position(), hero->position());
  // Both ends count as in range, and a hero nearer than x is out of range just as one beyond y is.
  // Switching the gun off below does not end a burst that is already waiting.
  if (attackRange.x <= d && d <= attackRange.y) {
    StartSequence(Attack());
    if (isAttackingHero)
      if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::ArmoredCarCannon, 2, object().position());
  } else {
    GunOn(false);
  }
}

Sequence ArmoredCarCtrl::Attack() {
  if (isAttackingHero) co_return;
  isAttackingHero = true;
  if (SceneObject* hero = Target())
    if (SceneObject* gun = attackCtrl.get()) gun->LookAt(hero->position());
  GunOn(true);
  // Bursts that follow on one another keep the authored period at any frame rate.
  co_await Until(DeadlinePassed(*this, ChainedDeadline(attackDue_, world().time().time, attackFrequency)));
  // Destroyed while aiming, or the game paused: the burst does not land.
  if (!HoldsFire()) {
    if (GameManager* gm = GameManager::Instance()) {
      gm->HPChange(world().random().RoundedRange(attackDamageArea.x, attackDamageArea.y));
      HeroAttackers::Note(world(), object());
    }
    if (SceneObject* hero = Target()) ShowPooledHitEffect(PoolGameType::TruckAtkPlayerEffect, hero->position());
  }
  // Reset outside the HoldsFire test: a burst that was held back must still clear the flag, or no
  // later one could start.
  isAttackingHero = false;
  GunOn(false);
}

}  // namespace hc
