#pragma once
// A prop the melee hero can pick up and throw (a telegraph pole or a tank's gun barrel). Whoever carries
// and throws it sets bePick and isAttacking; a thrown barrel hurts what it flies into.
#include "core/tool_types.h"
#include "platform/behaviour.h"

namespace hc {

class ThrowableProp : public Behaviour {
 public:
  PropType articlesType = PropType::TelegraphPole;
  bool bePick = false;  // being held
  int mass = 30;
  bool isAttacking = false;   // in flight after a throw: deals damage
  int idamage = 30;
  HC_FIELDS(ThrowableProp, articlesType, bePick, mass, (isAttacking, "isFit"), idamage)
  HC_CONTENT_KEY("ArticlesTag")

  // Damage a thrown barrel does to a vehicle.
  static constexpr int kBarrelVehicleDamage = 150;

  void OnTriggerEnter(Collider& other) override;
  // Puts a held tank barrel into its carrying pose relative to the carrier.
  void InitTagsPos();
};

}  // namespace hc
