#pragma once
// A coin burst (a particle effect) that pays when the hero touches it: once, since its collider goes off.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class CoinBurst : public Behaviour {
 public:
  Vec2 coinMoney{60, 120};
  HC_FIELDS(CoinBurst, coinMoney)
  HC_CONTENT_KEY("Prop_PareticalMoney")

  void OnTriggerEnter(Collider& other) override;

 private:
  bool paid_ = false;
};

}  // namespace hc
