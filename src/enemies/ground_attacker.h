#pragma once
// What the ground movement calls on its kind once per decision tick: the chance to attack, with the
// current speed factor (0 standing, 1 walking, 2 running). The soldier, the armoured car and the tank
// implement it.
namespace hc {

class IGroundAttacker {
 public:
  virtual ~IGroundAttacker() = default;
  virtual void AttackHero(float speed) = 0;
};

}  // namespace hc
