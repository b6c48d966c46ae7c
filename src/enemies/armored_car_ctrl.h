#pragma once
// The armoured car: drives on the navigation mesh after the hero, turns toward it on every tick and, while
// the hero is between `attackRange.x` and `attackRange.y`, opens fire with its gun for `attackFrequency` seconds and
// then deals `attackDamageArea` damage. Killed, it explodes and goes 0.2 s later.
#include "enemies/armored_vehicle_enemy.h"

namespace hc {

class ArmoredCarCtrl : public ArmoredVehicleEnemy {
 public:
  Vec2 attackDamageArea{5, 10};  // damage range of one attack
  ObjectRef attackCtrl;          // the gun: the object of the first Gun among the children unless set
  int ATKEFFECT = 0;
  HC_FIELDS_BASE(ArmoredCarCtrl, ArmoredVehicleEnemy, (attackDamageArea, "fitDamageArea"), (attackCtrl, "fitCtrl"),
                 ATKEFFECT)
  HC_CONTENT_KEY("ArmoredCarEnemyCtrl")

  static constexpr float kTurnSeconds = 0.4f;

  ArmoredCarCtrl();
  void OnEnable() override;
  void AttackHero(float speed) override;

 protected:
  void RegisterWith(GroundMovement& movement) override;
  std::vector<ObjectRef>& SpawnerList(EnemySpawner& system) override;

 private:
  Sequence Attack();
  void GunOn(bool on);
};

}  // namespace hc
