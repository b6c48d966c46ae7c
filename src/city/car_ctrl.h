#pragma once
// The damage of a traffic car. It sits on the car's hull, a child of the car body: hits take hit points,
// smoke shows at 60 % or less, fire at 40 % or less, an explosion at 0; a wrecked car stops driving, is
// thrown into the air, pays experience and crime once and is removed 2 s later.
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class CarCtrl : public Behaviour {
 public:
  static constexpr float kRegisterDelay = 0.5f;
  static constexpr float kWreckLife = 2;

  int defcultHP = 0;
  int HP = 0;
  bool isShakeBeattack = false;
  int cirmeValue = 3;
  int expValue = 1;
  ObjectRef bornEnemyGroup;  // the mission group the car belongs to
  HC_FIELDS(CarCtrl, defcultHP, HP, isShakeBeattack, cirmeValue, expValue, bornEnemyGroup)
  HC_OPERATIONS(BeAttack)

  void BeAttack(int idamage);
  int GetHP() const { return HP; }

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
