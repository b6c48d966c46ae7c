#include "skills/blast_volume.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(BlastVolume);

// Armed each time it is switched on: a blast the pool hands out again is live for its full time again, and
// a switch-off takes the pending call with it so it cannot cut the next use short.
void BlastVolume::OnEnable() {
  CancelInvoke();
  Invoke([this] { Effect(); }, kLiveSeconds);
}

void BlastVolume::OnDisable() { CancelInvoke(); }

void BlastVolume::Effect() {
  if (Collider* c = object().GetBehaviour<Collider>()) c->SetEnabled(false);
}

void BlastVolume::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  log::Info("{}", o.name());
  // Parked cars carry the vehicles' tag with nothing to hurt.
  if (o.CompareTag("Enemy") || o.CompareTag("Vehicle")) {
    if (o.activeInHierarchy() && o.TakesMessage("BeAttack")) o.SendMessage("BeAttack", idamage);
  }
  else if (o.CompareTag("BuildingCanBroken")) o.SendMessage("Broken");
  else if (o.CompareTag("Car")) o.SendMessage("BeAttack", 2 * idamage);
}

}  // namespace hc
