#pragma once
// The base every enemy kind and the pedestrian share: hit points, the floating health bar, the two rewards
// for a kill and the common death step. A kind's template sets the starting hit points.
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace hc {

class BaseEnemy : public Behaviour {
 public:
  int HP = 100;
  ObjectRef hpCube;      // the health bar, a child of the enemy
  int getCirValue = 1;   // crime value granted for the kill
  int getExpValue = 1;   // experience granted for the kill
  HC_FIELDS(BaseEnemy, HP, hpCube, getCirValue, getExpValue)

  // Subtracts the damage and nothing else; the kinds build their hit rules on it.
  virtual void BeAttack(int idamager) { HP -= idamager; }
  // The common death step: stop, schedule removal after 5 s (an earlier removal wins), pay experience and
  // crime through the game manager and play the death sound. The corpse also leaves the manager's enemy
  // registry at once, so melee hits and wingmen no longer pick it.
  virtual void Die();

  static constexpr float kCorpseSeconds = 5;
};

}  // namespace hc
