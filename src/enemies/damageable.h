#pragma once
// The damage contract of everything in the city that can be hurt. Attackers never call it directly: they
// send the message "BeAttack" with the damage to the object they struck, and every behaviour there with an
// operation of that name receives it (one taking an int gets the amount; one taking nothing is alerted).
// GetHP is the one operation read through the contract: target pickers skip what reports 0 or less.
#include "platform/sequence.h"

namespace hc {

class Damageable {
 public:
  virtual ~Damageable() = default;
  // Take `idamager` points of damage.
  virtual void BeAttack(int idamager) = 0;
  // Hides the health bar after its delay.
  virtual Sequence HideHP() = 0;
  // Shows the bar at the current hit points and restarts the hide delay.
  virtual void BloodShow() = 0;
  virtual void Die() = 0;
  // The hit points left now: 0 once the target is dead, so pickers drop a corpse at once.
  virtual int GetHP() = 0;
};

// The message that carries damage.
inline constexpr const char* kBeAttack = "BeAttack";

}  // namespace hc
