#pragma once
// The soldier: a person with a gun who patrols or hunts on the ground, shoots the hero within `fitArea`,
// and dies with an animation. The timed attack aims the gun, waits `fitFrequency` and then deals
// `fitDamageArea` damage to the hero through the game manager; a soldier that died in the meantime, or a
// paused game, deals nothing. A dead soldier leaves its spawner's list at once and the scene after 1 s.
#include "enemies/blood_bar_enemy.h"
#include "enemies/born_enemy_group.h"
#include "enemies/born_enemy_system.h"
#include "enemies/ground_attacker.h"
#include "enemies/projectile_actor.h"

namespace hc {

class GroundMovement;
class SoldierEnemyAnimCtrl;

class SliodeEnemyCtrl : public BloodBarEnemy, public IGroundAttacker {
 public:
  Vec2 fitArea{0, 15};        // shortest and longest distance at which it attacks
  Vec2 fitDamageArea{1, 1};   // damage range of one attack
  float fitFrequency = 0.3f;  // from aiming to the hit
  bool fitWithAnim = false;   // the attack animation deals the hit (FitCallBack)
  Handle<projectileActor> fitCtrl;  // the gun
  int fitType = 0;            // "AttackType" while standing
  bool isFitPlayer = false;   // a timed attack is running
  Handle<BornEnemyGroup> bornEnemyGroup;
  Handle<BornEnemySystem> bornEnemySystem;
  HC_FIELDS_BASE(SliodeEnemyCtrl, BloodBarEnemy, fitArea, fitDamageArea, fitFrequency, fitWithAnim, fitCtrl, fitType,
                 isFitPlayer, bornEnemyGroup, bornEnemySystem)
  HC_OPERATIONS(FitCallBack)

  static constexpr float kRemoveAfterDeath = 1;

  void OnEnable() override;
  void OnDisable() override;

  void FitPlayer(float speed) override;
  void FitCallBack();
  void SetInfo(BornEnemyGroup* group) { bornEnemyGroup = Handle<BornEnemyGroup>(group); }
  void SetInfo(BornEnemySystem* system) { bornEnemySystem = Handle<BornEnemySystem>(system); }
  void Die() override;

 protected:
  void OnSurvivedHit() override;

 private:
  Sequence TimedAttack();
  void LeaveLists();
  void HitHero();
  SceneObject* Target() const;

  Handle<GroundMovement> movement_;
  Handle<SoldierEnemyAnimCtrl> anim_;
  bool reportedNoGun_ = false;
};

}  // namespace hc
