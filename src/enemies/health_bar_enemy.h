#pragma once
// An enemy that carries the floating health bar and takes damage by the common rules. Every bar-carrying
// kind (soldier, armoured car, tank, helicopter, pedestrian) derives from it and adds only what differs:
// what a surviving hit tells its movement, and its own death.
//
// The bar is a clone of the pool kind HPCube's template, made a child of the enemy the first time it is
// enabled (or authored as one). Its fill child ("Bar", else the first child) has local x-scale 100 at full
// health. A hit grows the bar in when hidden and keeps it shown until `_bloodhideTime` after the last hit.
#include "enemies/base_enemy.h"
#include "enemies/damageable.h"
#include "platform/math.h"

namespace hc {

class HealthBarEnemy : public BaseEnemy, public Damageable {
 public:
  Vec3 hpCubePos{1, 2.315f, 0};
  Vec3 hpCubeSca{2.12f, 0.18f, 0.18f};
  Vec3 _bloodScale{0, 0, 0};   // the bar's full scale, captured when enabled
  float _bloodhideTime = 2;    // how long the bar stays after the last hit
  float _bloodInvokeTime = 0.2f;
  float _bloodLoseTime = 0.2f;
  bool _bloodDoMoving = false; // a shrink-out is running
  int _hp = 0;                 // the hit points when enabled: the bar's 100 %
  HC_FIELDS_BASE(HealthBarEnemy, BaseEnemy, hpCubePos, hpCubeSca, _bloodScale, _bloodhideTime, _bloodInvokeTime,
                 _bloodLoseTime, _bloodDoMoving, _hp)
  HC_OPERATIONS(BeAttack, BloodShow, Die)

  // Ignored once dead; a surviving hit alerts the kind and shows the bar; the killing hit sets HP to
  // exactly 0, shows the empty bar (unless the kind hides it) and runs the kind's death once.
  void BeAttack(int idamager) override;
  Sequence HideHP() override;
  void BloodShow() override;
  void Die() override { BaseEnemy::Die(); }
  int GetHP() override { return HP; }

  void OnEnable() override;

  SceneObject* fill() const;
  bool alive() const { return HP > 0; }

 protected:
  // After the damage was subtracted (armoured car and tank damage effects).
  virtual void OnDamaged() {}
  // A hit the enemy survived (the ground movement's alert).
  virtual void OnSurvivedHit() {}
  // Whether the killing hit shows the emptied bar (the helicopter's does not).
  virtual bool ShowsBarOnDeath() const { return true; }
  void SetUpHealthBar();

 private:
  SequenceHandle hideHandle_;
};

}  // namespace hc
