#pragma once
// A prop the melee hero can pick up and throw (a telegraph pole or a tank's gun barrel). Whoever carries
// and throws it sets bePick and isAttacking; a thrown barrel hurts what it flies into.
#include "core/tool_types.h"
#include "platform/behaviour.h"
#include "platform/math.h"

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
  // A held barrel's carrying pose in its carrier's frame.
  static constexpr Vec3 kCarryPosition{4.109298f, 17.20366f, 2.767231f};
  static constexpr Vec3 kCarryEuler{69.474f, 216.766f, -103.042f};

  void OnTriggerEnter(Collider& other) override;
  // What the prop does by itself to what it flies into: a barrel in flight alerts an enemy and hurts a
  // vehicle; a pole does nothing (its thrower deals the blow).
  void Strike(SceneObject& hit);
  // Puts a held tank barrel into its carrying pose relative to the carrier.
  void InitTagsPos();
  // The prop's length as a segment in the world: a pole about its middle along its up axis, a barrel from
  // its breech along its bore.
  void Span(Vec3& from, Vec3& to) const;
  static constexpr float kBarrelLength = 3.2f;
};

}  // namespace hc
