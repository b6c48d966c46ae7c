#pragma once
// A prop the melee hero can pick up and throw (a telegraph pole or a tank's gun barrel). Whoever carries
// and throws it sets bePick and isFit; a thrown barrel hurts what it flies into.
#include "core/tool_types.h"
#include "platform/behaviour.h"

namespace hc {

class ArticlesTag : public Behaviour {
 public:
  ArticlesType articlesType = ArticlesType::电线杆;
  bool bePick = false;  // being held
  int mass = 30;
  bool isFit = false;   // in flight after a throw: deals damage
  int idamage = 30;
  HC_FIELDS(ArticlesTag, articlesType, bePick, mass, isFit, idamage)

  // Damage a thrown barrel does to a vehicle.
  static constexpr int kBarrelVehicleDamage = 150;

  void OnTriggerEnter(Collider& other) override;
  // Puts a held tank barrel into its carrying pose relative to the carrier.
  void InitTagsPos();
};

}  // namespace hc
