#pragma once
// A coin pickup: it spins where it was dropped for 10 s; when the hero comes within pickDis it flies to
// the hero, shrinks away and pays a random amount of coins, once.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class CoinPickup : public Behaviour {
 public:
  Vec2 coinMoney{60, 120};  // the coin range
  float pickDis = 5;
  HC_FIELDS(CoinPickup, coinMoney, pickDis)
  HC_CONTENT_KEY("Prop_Money")

  static constexpr float kLifetime = 10;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Pay();
  bool flying_ = false;
};

}  // namespace hc
