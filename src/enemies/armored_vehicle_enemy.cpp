/*
 * Runs the life of a ground vehicle from landing to removal. OnEnable prepares the health bar and
 * damage effects and then registers with the movement; Start puts the vehicle on the navigation
 * mesh. A hit reaches EffectBroken through OnDamaged, while Die and OnDisable both end in
 * LeaveLists. The derived kinds supply the movement slot and spawner list, and take their aim from
 * Target and their permission to hit from HoldsFire.
 */
#include "enemies/armored_vehicle_enemy.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "enemies/enemy_squad.h"
#include "enemies/enemy_spawner.h"
#include "enemies/ground_movement.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

ArmoredVehicleEnemy::ArmoredVehicleEnemy() { _bloodhideTime = 10; }

void ArmoredVehicleEnemy::OnEnable() {
  SetUpHealthBar();
  // A vehicle enabled again still has its effects child, so the template is cloned only once. The
  // clone's parts start switched off and wait for EffectBroken.
  if (!Expore()) {
    GameManager* gm = GameManager::Instance();
    if (SceneObject* tmpl = gm ? gm->GetPoolTemplate(PoolGameType::Expore) : nullptr) {
      SceneObject* effects = world().Clone(*tmpl, &object());
      effects->SetName(kExpore);
      effects->SetLocalPosition(exporePos);
      for (size_t i = 0; i < effects->childCount(); ++i) effects->GetChild(i)->SetActive(false);
    }
  }
  movement_ = Handle<GroundMovement>(object().GetBehaviour<GroundMovement>());
  if (GroundMovement* move = movement_.get()) RegisterWith(*move);
}

void ArmoredVehicleEnemy::Start() {
  // Spawners drop vehicles in from above the road point; they land on the road below.
  auto* agent = object().GetBehaviour<NavMeshAgent>();
  NavMesh* mesh = world().FindService<NavMesh>();
  if (!agent || agent->isOnNavMesh() || !mesh) return;
  // An agent that is off the mesh is moved to the nearest point found within kLandingReach; when
  // none is found, the vehicle stays where it is.
  if (auto road = mesh->SamplePosition(object().position(), kLandingReach)) agent->Warp(*road);
}

void ArmoredVehicleEnemy::OnDisable() {
  // Left true, the flag would make the next attack after a re-enable return at once.
  isAttackingHero = false;  // its attack sequence ended with the object
  LeaveLists();
}

void ArmoredVehicleEnemy::SetInfo(EnemySpawner* system) { bornEnemySystem = Handle<EnemySpawner>(system); }
void ArmoredVehicleEnemy::SetInfo(EnemySquad* group) { bornEnemyGroup = Handle<EnemySquad>(group); }

GroundMovement* ArmoredVehicleEnemy::movement() const { return movement_.get(); }

SceneObject* ArmoredVehicleEnemy::Expore() const { return object().Find(kExpore); }

SceneObject* ArmoredVehicleEnemy::Target() const {
  // The movement's own target comes first; the player is the fallback when there is no movement or
  // its target is gone.
  if (GroundMovement* move = movement_.get())
    if (SceneObject* t = move->target.get()) return t;
  GameManager* gm = GameManager::Registered();
  return gm ? gm->Player() : nullptr;
}

bool ArmoredVehicleEnemy::HoldsFire() const {
  GameManager* gm = GameManager::Registered();
  return !alive() || (gm && gm->GamePause());
}

void ArmoredVehicleEnemy::EffectBroken() {
  SceneObject* effects = Expore();
  auto child = [effects](int i) { return effects ? effects->GetChild(static_cast<size_t>(i)) : nullptr; };
  bool destroyed = HP <= 0;
  if (destroyed) {
    if (SceneObject* boom = child(kExplosion)) boom->SetActive(true);
    if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::MissileBlast, 1, object().position());
  }
  // The cast avoids integer division: 35 of 100 gives 0.35, so both smoke and fire come on, while
  // 60 of 100 gives 0.6 and smoke alone. A full value of 0 counts as ratio 0.
  float r = _hp > 0 ? static_cast<float>(HP) / static_cast<float>(_hp) : 0.0f;
  if (SceneObject* smoke = child(kSmoke); smoke && r <= 0.7f) smoke->SetActive(true);
  if (SceneObject* fire = child(kFire); fire && r <= 0.4f) fire->SetActive(true);
  // The wreck comes last, so a tank's loose parts are not left burning.
  if (destroyed) OnWrecked();
}

void ArmoredVehicleEnemy::OnSurvivedHit() {
  if (GroundMovement* move = movement_.get()) move->BeAttack();
}

void ArmoredVehicleEnemy::Die() {
  BaseEnemy::Die();
  LeaveLists();
}

// Reached from both Die and OnDisable. A vehicle may have a spawner, a squad or neither, so each
// handle is tested separately. The short removal delay here overrides the longer corpse time
// requested by BaseEnemy::Die.
void ArmoredVehicleEnemy::LeaveLists() {
  if (EnemySpawner* s = bornEnemySystem.get()) LeaveList(SpawnerList(*s), object());
  if (EnemySquad* g = bornEnemyGroup.get()) g->Leave(object());
  world().Destroy(&object(), kRemoveAfterDeath);
}

}  // namespace hc
