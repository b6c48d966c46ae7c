#include "enemies/tank_ctrl.h"

#include "city/target_marker.h"
#include "city/throwable_prop.h"
#include "core/hero_attackers.h"
#include "core/audio_manager.h"
#include "core/deadline.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/enemy_spawner.h"
#include "enemies/ground_movement.h"
#include "hero/camera_shake.h"
#include "platform/behaviour_registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(TankCtrl);

void RestartEffect(SceneObject* effect) {
  if (!effect) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

TankCtrl::TankCtrl() {
  hpCubePos = {1.956337f, 2.700156f, -1.063759f};
  hpCubeSca = {3.820659f, 0.3260226f, 0.3260226f};
}

void TankCtrl::RegisterWith(GroundMovement& movement) { movement.SetTankDefaultCtrl(this); }

std::vector<ObjectRef>& TankCtrl::SpawnerList(EnemySpawner& system) { return system.enemysInfo.tankList; }

void TankCtrl::AttackHero(float) {
  SceneObject* hero = Target();
  if (!hero) return;
  float d = Distance(object().position(), hero->position());
  if (attackRange.x <= d && d <= attackRange.y) StartSequence(Attack());
}

Sequence TankCtrl::Attack() {
  if (isAttackingHero) co_return;
  isAttackingHero = true;
  // Aim, turn, fire and reload count from the cycle's start, and a cycle that follows straight on from the
  // last starts at that one's end: the shells keep their period at any frame rate.
  const double cycle = static_cast<double>(attackFrequency) + horzontalRotateTime + kReload;
  const double start = ChainedDeadline(attackDue_, world().time().time, cycle) - cycle;
  co_await Until(DeadlinePassed(*this, start + attackFrequency));
  SceneObject* turret = horPaoKou.get();
  if (SceneObject* hero = Target(); turret && hero) PosLookAt::RotationAt(*turret, *hero, horzontalRotateTime);
  co_await Until(DeadlinePassed(*this, start + attackFrequency + horzontalRotateTime));
  // Destroyed while aiming, or the game paused: the shell is not fired, the reload still runs.
  if (SceneObject* hero = Target(); hero && !HoldsFire()) Fire(*hero);
  co_await Until(DeadlinePassed(*this, start + cycle));
  isAttackingHero = false;
}

void TankCtrl::Fire(SceneObject& hero) {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::TankCannon, 2, object().position());
  if (SceneObject* turret = horPaoKou.get()) RestartEffect(turret->Find(kMuzzle));
  if (GameManager* gm = GameManager::Instance()) gm->HPChange(kShellDamage);
  // A shell bursting on the hero shakes the view.
  CameraShake::ShakeView(world());
  HeroAttackers::Note(world(), object());
  SceneObject* hit = hero.Find(kHeroExplosion);
  if (!hit)
    if (SceneObject* tmpl = heroExplosion.get()) {
      hit = world().Clone(*tmpl, &hero);
      hit->SetName(kHeroExplosion);
      hit->SetLocalPosition({0, 1, 0});
    }
  RestartEffect(hit);
}

void TankCtrl::BeAttackTerminates() {
  isTerminates = true;
  BeAttack(10000);
}

void TankCtrl::Boom() {
  if (broken_) return;
  broken_ = true;
  // The body drops off the navigation mesh and tumbles.
  if (auto* agent = object().GetBehaviour<NavMeshAgent>()) agent->SetEnabled(false);
  if (!object().GetBehaviour<Rigidbody>()) object().AddBehaviour<Rigidbody>()->mass = 20;
  for (const ObjectRef& ref : ex) {
    SceneObject* part = ref.get();
    if (!part) continue;
    // A part may carry its own shape, switched off while it is on the tank.
    if (auto* box = part->GetBehaviour<BoxCollider>()) box->SetEnabled(true);
    else part->AddBehaviour<BoxCollider>();
    part->AddBehaviour<Rigidbody>()->mass = 2;
    part->SetParent(nullptr);
    // Torn off, the gun is a prop the hero carries: it stays, as marked parts do.
    bool kept = isTerminates && (part->GetBehaviour<TargetMarker>() || part->GetBehaviour<ThrowableProp>());
    if (!kept) world().Destroy(part, kPartSeconds);
  }
  if (SceneObject* effects = Expore()) {
    if (SceneObject* smoke = effects->GetChild(kSmoke)) smoke->SetActive(false);
    if (SceneObject* fire = effects->GetChild(kFire)) fire->SetActive(false);
  }
  if (GameManager* gm = GameManager::Instance()) gm->ExpChange(kWreckExperience);
}

}  // namespace hc
