#pragma once
// The armoured car: drives on the navigation mesh after the hero, turns toward it on every tick and, while
// the hero is between `fitArea.x` and `fitArea.y`, opens fire with its gun for `fitFrequency` seconds and
// then deals `fitDamageArea` damage. Killed, it explodes and goes 0.2 s later.
#include "enemies/armored_vehicle_enemy.h"

namespace hc {

class ArmoredCarEnemyCtrl : public ArmoredVehicleEnemy {
 public:
  Vec2 fitDamageArea{5, 10};  // damage range of one attack
  ObjectRef fitCtrl;          // the gun: the object of the first projectileActor among the children unless set
  int ATKEFFECT = 0;
  HC_FIELDS_BASE(ArmoredCarEnemyCtrl, ArmoredVehicleEnemy, fitDamageArea, fitCtrl, ATKEFFECT)

  static constexpr float kTurnSeconds = 0.4f;

  ArmoredCarEnemyCtrl();
  void OnEnable() override;
  void FitPlayer(float speed) override;

 protected:
  void RegisterWith(GroundMovement& movement) override;
  std::vector<ObjectRef>& SpawnerList(BornEnemySystem& system) override;

 private:
  Sequence Attack();
  void GunOn(bool on);
};

}  // namespace hc
