#pragma once
// A short-lived effect clone (muzzle flash, shell, impact): it removes itself `lifetime` seconds after it
// was made.
#include "platform/behaviour.h"

namespace hc {

class EffectLifetime : public Behaviour {
 public:
  float lifetime = 0.5f;
  HC_FIELDS(EffectLifetime, lifetime)
  void Awake() override;
};

}  // namespace hc
