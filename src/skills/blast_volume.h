#pragma once
// A blast volume on an effect: for its first 0.5 s after it is switched on, what enters it is hurt by tag (an enemy or vehicle
// `idamage`, a car twice that; a breakable building is told "Broken"); then its collider goes off.
#include "platform/behaviour.h"

namespace hc {

class BlastVolume : public Behaviour {
 public:
  int idamage = 50;
  HC_FIELDS(BlastVolume, idamage)
  HC_CONTENT_KEY("EffectCtrl")
  HC_OPERATIONS(Effect)

  static constexpr float kLiveSeconds = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  // Switches the volume off.
  void Effect();
};

}  // namespace hc
