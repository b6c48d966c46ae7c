#pragma once
// What the armoured car and the tank share: the health bar and hit rules of every bar-carrying enemy, the
// "Expore" damage look (smoke at 70 % hit points or less, fire at 40 % or less, an explosion at death), the
// attack chance the ground movement offers on every tick, and the way out: a dead or disabled vehicle
// leaves its spawner's list (the crime-level spawner's, or a mission wave's) at once and the scene 0.2 s
// later. The kinds add their attack and, for the tank, the wreck.
//
// The vehicles' attacks hold fire while the game is paused (a race cut-in), as every enemy gun does.
#include <vector>

#include "enemies/health_bar_enemy.h"
#include "enemies/enemy_squad.h"
#include "enemies/enemy_spawner.h"
#include "enemies/ground_attacker.h"

namespace hc {

class GroundMovement;

class ArmoredVehicleEnemy : public HealthBarEnemy, public IGroundAttacker {
 public:
  // Where the damage effects sit on the vehicle: the middle of its body.
  Vec3 exporePos{0, 1.2f, 0};
  Vec2 attackRange{3, 5};        // shortest and longest distance to the hero for an attack
  float attackFrequency = 1;    // aiming time before the hit
  bool isAttackingHero = false;  // an attack is running
  Handle<EnemySpawner> bornEnemySystem;
  Handle<EnemySquad> bornEnemyGroup;  // the mission wave that spawned it, if any
  HC_FIELDS_BASE(ArmoredVehicleEnemy, HealthBarEnemy, exporePos, (attackRange, "fitArea"),
                 (attackFrequency, "fitFrequency"), (isAttackingHero, "isFitPlayer"), bornEnemySystem,
                 bornEnemyGroup)
  HC_OPERATIONS(BeAttack, BloodShow, Die, EffectBroken)

  static constexpr float kRemoveAfterDeath = 0.2f;
  // How far below its spawn point a vehicle looks for the road it lands on.
  static constexpr float kLandingReach = 10;
  static constexpr const char* kExpore = "Expore";
  enum ExporeChild { kSmoke = 0, kFire = 1, kExplosion = 2 };

  ArmoredVehicleEnemy();
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void SetInfo(EnemySpawner* system);
  void SetInfo(EnemySquad* group);

  // Switches the damage look to the hit points left; at 0 the explosion and, for the tank, the wreck.
  void EffectBroken();
  void Die() override;

  SceneObject* Expore() const;
  SceneObject* Target() const;

 protected:
  void OnDamaged() override { EffectBroken(); }
  void OnSurvivedHit() override;
  // The vehicle has just been destroyed (explosion shown).
  virtual void OnWrecked() {}
  // Hands this controller to the movement in its kind's slot.
  virtual void RegisterWith(GroundMovement& movement) = 0;
  // The crime-level spawner's list this kind is kept in.
  virtual std::vector<ObjectRef>& SpawnerList(EnemySpawner& system) = 0;
  // The attack must not land: the vehicle is dead or the game is paused.
  bool HoldsFire() const;
  GroundMovement* movement() const;
  double attackDue_ = -1;  // when the last attack (a tank's whole cycle) was due; the next counts from it

 private:
  void LeaveLists();
  Handle<GroundMovement> movement_;
};

}  // namespace hc
