#include "city/throwable_prop.h"

#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ThrowableProp);

void ThrowableProp::OnTriggerEnter(Collider& other) {
  if (articlesType != PropType::TankBarrel || !isAttacking) return;
  SceneObject& hit = other.object();
  // An enemy is only alerted (no amount); a vehicle takes the barrel's blow.
  if (hit.CompareTag("Enemy")) hit.SendMessage("BeAttack");
  else if (hit.CompareTag("Vehicle")) hit.SendMessage("BeAttack", kBarrelVehicleDamage);
}

void ThrowableProp::InitTagsPos() {
  if (articlesType != PropType::TankBarrel) return;
  object().SetLocalPosition({4.109298f, 17.20366f, 2.767231f});
  object().SetLocalEulerAngles({69.474f, 216.766f, -103.042f});
}

}  // namespace hc
