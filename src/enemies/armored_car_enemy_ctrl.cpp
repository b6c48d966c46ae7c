/*
 * Implements the armoured car's attack on top of ArmoredVehicleEnemy, which supplies target, pause
 * and removal rules. RegisterWith hands the car to its GroundMovement; FitPlayer turns the car and
 * starts Attack while the hero is in range; Attack then runs as a timed sequence. The two share
 * isFitPlayer, which keeps bursts from overlapping.
 */
#include "enemies/armored_car_enemy_ctrl.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/born_enemy_system.h"
#include "enemies/ground_movement.h"
#include "enemies/pooled_hit_effect.h"
#include "enemies/projectile_actor.h"
#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ArmoredCarEnemyCtrl);

ArmoredCarEnemyCtrl::ArmoredCarEnemyCtrl() {
  hpCubePos = {1, 3.94f, 0};
  hpCubeSca = {2.12f, 0.18f, 0.18f};
}

void ArmoredCarEnemyCtrl::OnEnable() {
  ArmoredVehicleEnemy::OnEnable();
  // A gun that is already set, from content or an earlier enable, is kept.
  if (!fitCtrl)
    if (auto* gun = object().GetBehaviourInChildren<projectileActor>(true)) fitCtrl = gun->object().handle();
}

void ArmoredCarEnemyCtrl::RegisterWith(GroundMovement& movement) { movement.SetJiPuCarDefacultCtrl(this); }

std::vector<ObjectRef>& ArmoredCarEnemyCtrl::SpawnerList(BornEnemySystem& system) {
  return system.enemysInfo.armoredCarList;
}

void ArmoredCarEnemyCtrl::GunOn(bool on) {
  if (SceneObject* gun = fitCtrl.get()) gun->SetActive(on);
}

void ArmoredCarEnemyCtrl::FitPlayer(float) {
  SceneObject* hero = Target();
  if (!hero) return;
  PosLookAt::RotationAt(object(), *hero, kTurnSeconds);
  float d = Distance(object().position(), hero->position());
  if (fitArea.x <= d && d <= fitArea.y) {
    StartSequence(Attack());
    if (isFitPlayer)
      if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::装甲车开炮, 2, object().position());
  } else {
    GunOn(false);
  }
}

Sequence ArmoredCarEnemyCtrl::Attack() {
  // FitPlayer can start this again while a burst is still waiting below; the extra run ends here,
  // so one burst deals damage once.
  if (isFitPlayer) co_return;
  isFitPlayer = true;
  if (SceneObject* hero = Target())
    if (SceneObject* gun = fitCtrl.get()) gun->LookAt(hero->position());
  GunOn(true);
  co_await WaitSeconds(fitFrequency);
  // Destroyed while aiming, or the game paused: the burst does not land.
  if (!HoldsFire()) {
    if (GameManager* gm = GameManager::Instance())
      gm->HPChange(world().random().RoundedRange(fitDamageArea.x, fitDamageArea.y));
    if (SceneObject* hero = Target()) ShowPooledHitEffect(PoolGameType::TruckAtkPlayerEffect, hero->position());
  }
  // Cleared on the held-fire path too; left true, it would make later attacks return at once.
  isFitPlayer = false;
  GunOn(false);
}

}  // namespace hc
