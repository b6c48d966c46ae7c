/*
 * Makes its object a short-lived hit volume: a tagged object that enters the trigger is sent a
 * damage or break message, until the timer set in Start switches the collider off.
 */
#include "skills/effect_ctrl.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(EffectCtrl);

void EffectCtrl::Start() { Invoke([this] { Effect(); }, kLiveSeconds); }

void EffectCtrl::Effect() {
  if (Collider* c = object().GetBehaviour<Collider>()) c->SetEnabled(false);
}

void EffectCtrl::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  log::Info("{}", o.name());
  // Tags are tried in order and at most one message goes out; with idamage at 10, a "Car" gets 20.
  if (o.CompareTag("Enemy") || o.CompareTag("Vehicle")) o.SendMessage("BeAttack", idamage);
  else if (o.CompareTag("BuildingCanBroken")) o.SendMessage("Broken");
  else if (o.CompareTag("Car")) o.SendMessage("BeAttack", 2 * idamage);
}

}  // namespace hc
