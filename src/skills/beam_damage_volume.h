#pragma once
// A beam's or aura's damage volume: enemies and cars that stay inside are hurt 20 points on every third
// stay report; the count is shared by everything inside, so two victims take turns.
#include "platform/behaviour.h"

namespace hc {

class BeamDamageVolume : public Behaviour {
 public:
  float attack = 0;  // stay reports since the last hit
  HC_FIELDS(BeamDamageVolume, attack)
  HC_CONTENT_KEY("MagicFit")

  static constexpr int kDamage = 20;

  void OnTriggerStay(Collider& other) override;
};

}  // namespace hc
