#include "city/throwable_prop.h"

#include "enemies/damageable.h"
#include "enemies/game_tags.h"
#include "enemies/ground_movement.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ThrowableProp);

void ThrowableProp::OnTriggerEnter(Collider& other) { Strike(other.object()); }

void ThrowableProp::Strike(SceneObject& hit) {
  if (articlesType != PropType::TankBarrel || !isAttacking) return;
  // An enemy is only alerted: its movement hunts the thrower. A vehicle takes the barrel's blow.
  if (hit.CompareTag(Tags::Enemy)) {
    if (GroundMovement* move = hit.GetBehaviour<GroundMovement>()) move->BeAttack();
  } else if (hit.CompareTag(Tags::Vehicle) && hit.activeInHierarchy() && hit.TakesMessage(kBeAttack)) {
    hit.SendMessage(kBeAttack, kBarrelVehicleDamage);
  }
}

void ThrowableProp::InitTagsPos() {
  if (articlesType != PropType::TankBarrel) return;
  object().SetLocalPosition(kCarryPosition);
  object().SetLocalEulerAngles(kCarryEuler);
}

}  // namespace hc

namespace hc {

void ThrowableProp::Span(Vec3& from, Vec3& to) const {
  const SceneObject& o = object();
  if (articlesType == PropType::TankBarrel) {
    from = o.position();
    to = from + o.forward() * kBarrelLength;
  } else {
    // A pole's shape is a cylinder two units long before its scale.
    const Vec3 half = o.up() * o.lossyScale().y;
    from = o.position() - half;
    to = o.position() + half;
  }
}

}  // namespace hc
