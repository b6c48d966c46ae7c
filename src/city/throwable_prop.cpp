#include "city/throwable_prop.h"

#include "enemies/damageable.h"
#include "enemies/game_tags.h"
#include "enemies/ground_movement.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ThrowableProp);

bool TakesMessage(const SceneObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return false;
  for (const auto& b : o.behaviours())
    if (b->Operations().Has(name)) return true;
  return false;
}

void ThrowableProp::OnTriggerEnter(Collider& other) { Strike(other.object()); }

void ThrowableProp::Strike(SceneObject& hit) {
  if (articlesType != PropType::TankBarrel || !isAttacking) return;
  // An enemy is only alerted: its movement hunts the thrower. A vehicle takes the barrel's blow.
  if (hit.CompareTag(Tags::Enemy)) {
    if (GroundMovement* move = hit.GetBehaviour<GroundMovement>()) move->BeAttack();
  } else if (hit.CompareTag(Tags::Vehicle) && TakesMessage(hit, kBeAttack)) {
    hit.SendMessage(kBeAttack, kBarrelVehicleDamage);
  }
}

void ThrowableProp::InitTagsPos() {
  if (articlesType != PropType::TankBarrel) return;
  object().SetLocalPosition(kCarryPosition);
  object().SetLocalEulerAngles(kCarryEuler);
}

}  // namespace hc
