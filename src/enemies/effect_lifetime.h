#pragma once
// A short-lived effect clone (muzzle flash, shell, impact): it removes itself `lifetime` seconds after it
// was switched on; a clone from the pool goes back to it instead.
#include "platform/behaviour.h"

namespace hc {

class EffectLifetime : public Behaviour {
 public:
  float lifetime = 0.5f;
  HC_FIELDS(EffectLifetime, lifetime)
  void OnEnable() override;
};

}  // namespace hc
