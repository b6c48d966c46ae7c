#pragma once
// The damage of a traffic car. It sits on the car's hull, a child of the car body: hits take hit points,
// smoke shows at 60 % or less, fire at 40 % or less, an explosion at 0; a wrecked car stops driving, is
// thrown into the air, pays experience and crime once, spills a coin for the hero to pick up and is removed
// 2 s later.
#include "enemies/enemy_squad.h"
#include "enemies/damageable.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace hc {

class CarHull : public Behaviour, public Damageable {
 public:
  static constexpr float kRegisterDelay = 0.5f;
  static constexpr float kWreckLife = 2;
  // The coin a wreck spills stands this high over the ground found below the wreck.
  static constexpr float kCoinHeight = 1;
  static constexpr float kCoinSearchAbove = 2, kCoinSearchDepth = 60;

  int defcultHP = 0;
  int HP = 0;
  bool isShakeBeattack = false;
  int cirmeValue = 3;
  int expValue = 1;
  Handle<EnemySquad> bornEnemyGroup;  // the mission group the car belongs to
  HC_FIELDS(CarHull, defcultHP, HP, isShakeBeattack, cirmeValue, expValue, bornEnemyGroup)
  HC_CONTENT_KEY("CarCtrl")

  // Damage arrives as the "BeAttack" message, which reaches Damage(); the contract's own hit, bar and
  // death operations do nothing for a car (it has no bar, and its wreck is its death).
  const OperationTable& Operations() const override;
  void Damage(int idamage);
  void DropCoin(const SceneObject* coin, const Vec3& at);
  void BeAttack(int) override {}
  Sequence HideHP() override;
  void BloodShow() override {}
  void Die() override {}
  int GetHP() override { return HP; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The car body (this object's parent; this object when it has none).
  SceneObject& Body() const;

 private:
  void ShowDamage(float r);
  void Wreck();
};

}  // namespace hc
