#pragma once
// The tank: drives after the hero like the armoured car, but attacks with its cannon. While the hero is
// between `attackRange.x` and `attackRange.y` it aims `attackFrequency` seconds, turns its turret (`horPaoKou`) toward
// the hero over `horzontalRotateTime`, fires (muzzle flash on the turret's "Cannon/RocketMuzzleYellow(Clone)",
// an explosion on the hero's "RocketExplosionYellow(Clone)") for 5 points and reloads 3 s.
// Destroyed, it breaks apart: the body tumbles and each part in `ex` becomes a loose physical object of
// the scene, removed 5 s later (parts carrying a TargetMarker, or the gun as a ThrowableProp, stay when the
// gun was torn off).
#include <vector>

#include "enemies/armored_vehicle_enemy.h"

namespace hc {

class TankCtrl : public ArmoredVehicleEnemy {
 public:
  ObjectRef horPaoKou;             // the turret that turns
  bool isTerminates = false;       // destroyed by having its gun torn off
  std::vector<ObjectRef> ex;       // the parts that fly apart
  float horzontalRotateTime = 1;   // turret turning time
  // The hit effect the hero carries for cannon hits; given to a hero that has none.
  ObjectRef heroExplosion;
  HC_FIELDS_BASE(TankCtrl, ArmoredVehicleEnemy, horPaoKou, isTerminates, ex, horzontalRotateTime, heroExplosion)
  HC_CONTENT_KEY("TankEnemyCtrl")
  HC_OPERATIONS(BeAttackTerminates, Boom)

  static constexpr int kShellDamage = 5;
  static constexpr float kReload = 3;
  static constexpr float kPartSeconds = 5;
  static constexpr int kWreckExperience = 2;
  static constexpr const char* kMuzzle = "Cannon/RocketMuzzleYellow(Clone)";
  static constexpr const char* kHeroExplosion = "RocketExplosionYellow(Clone)";

  TankCtrl();
  void AttackHero(float speed) override;
  // The gun is torn off: the tank is destroyed and its tagged parts stay in the scene.
  void BeAttackTerminates();
  void Boom();

 protected:
  void OnWrecked() override { Boom(); }
  void RegisterWith(GroundMovement& movement) override;
  std::vector<ObjectRef>& SpawnerList(EnemySpawner& system) override;

 private:
  Sequence Attack();
  void Fire(SceneObject& hero);
  bool broken_ = false;
};

// Switches an effect off and on again, so it plays from its start.
void RestartEffect(SceneObject* effect);

}  // namespace hc
