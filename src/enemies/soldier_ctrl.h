#pragma once
// The soldier: a person with a gun who patrols or hunts on the ground, shoots the hero within `attackRange`,
// and dies with an animation. The timed attack aims the gun, waits `attackFrequency` and then deals
// `attackDamageArea` damage to the hero through the game manager; a soldier that died in the meantime, or a
// paused game, deals nothing. A dead soldier leaves its spawner's list at once and the scene after 1 s.
#include "enemies/health_bar_enemy.h"
#include "enemies/enemy_squad.h"
#include "enemies/enemy_spawner.h"
#include "enemies/ground_attacker.h"
#include "enemies/gun.h"

namespace hc {

class GroundMovement;
class SoldierAnimator;

class SoldierCtrl : public HealthBarEnemy, public IGroundAttacker {
 public:
  Vec2 attackRange{0, 15};        // shortest and longest distance at which it attacks
  Vec2 attackDamageArea{1, 1};   // damage range of one attack
  float attackFrequency = 0.3f;  // from aiming to the hit
  bool attackWithAnim = false;   // the attack animation deals the hit (AttackCallback)
  Handle<Gun> attackCtrl;  // the gun
  int attackType = 0;            // "AttackType" while standing
  bool isAttackingHero = false;   // a timed attack is running
  Handle<EnemySquad> bornEnemyGroup;
  Handle<EnemySpawner> bornEnemySystem;
  HC_FIELDS_BASE(SoldierCtrl, HealthBarEnemy, (attackRange, "fitArea"), (attackDamageArea, "fitDamageArea"),
                 (attackFrequency, "fitFrequency"), (attackWithAnim, "fitWithAnim"), (attackCtrl, "fitCtrl"),
                 (attackType, "fitType"),
                 (isAttackingHero, "isFitPlayer"), bornEnemyGroup, bornEnemySystem)
  HC_CONTENT_KEY("SliodeEnemyCtrl")
  HC_OPERATIONS((AttackCallback, "FitCallBack"))

  static constexpr float kRemoveAfterDeath = 1;

  void OnEnable() override;
  void OnDisable() override;

  void AttackHero(float speed) override;
  void AttackCallback();
  void SetInfo(EnemySquad* group) { bornEnemyGroup = Handle<EnemySquad>(group); }
  void SetInfo(EnemySpawner* system) { bornEnemySystem = Handle<EnemySpawner>(system); }
  void Die() override;

 protected:
  void OnSurvivedHit() override;

 private:
  Sequence TimedAttack();
  void LeaveLists();
  void HitHero();
  SceneObject* Target() const;

  Handle<GroundMovement> movement_;
  Handle<SoldierAnimator> anim_;
  bool reportedNoGun_ = false;
  double attackDue_ = -1;  // when the last timed attack was due (attacks that follow on count from it)
};

}  // namespace hc
