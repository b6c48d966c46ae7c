/*
 * Thins the stream of trigger-stay reports into occasional damage messages, filtered by tag.
 */
#include "skills/beam_damage_volume.h"

#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(BeamDamageVolume);

void BeamDamageVolume::OnTriggerStay(Collider& other) {
  SceneObject& o = other.object();
  if (!o.CompareTag("Enemy") && !o.CompareTag("Car")) return;
  attack += 1;
  // Counts 1 and 2 pass; the third report makes 3, and its object alone is hit.
  if (attack > 2) {
    attack = 0;
    o.SendMessage("BeAttack", kDamage);
  }
}

}  // namespace hc
