#pragma once
// A coin burst (a particle effect) that pays when the hero touches it: once, since its collider goes off.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class Prop_PareticalMoney : public Behaviour {
 public:
  Vec2 coinMoney{60, 120};
  HC_FIELDS(Prop_PareticalMoney, coinMoney)

  void OnTriggerEnter(Collider& other) override;

 private:
  bool paid_ = false;
};

}  // namespace hc
