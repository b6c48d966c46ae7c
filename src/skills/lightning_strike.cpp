/*
 * Runs a strike as a chain of timed calls: enabling the object opens its box trigger and schedules
 * the closing, the closing schedules the hiding, and hiding deactivates the object, so the next
 * activation begins the chain again.
 */
#include "skills/lightning_strike.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(LightningStrike);

void LightningStrike::OnEnable() {
  BoxCollider* box = object().GetBehaviour<BoxCollider>();
  if (!box) {
    if (world().FirstReport("LightingCtrl", "no box trigger"))
      log::Error("LightingCtrl on \"{}\" needs a BoxCollider trigger volume", object().path());
    return;
  }
  // The previous showing ended with the box switched off, so each showing has to open it again.
  box->SetEnabled(true);
  // A strike shown again before its last one hid restarts its clock.
  CancelInvoke();
  pending_ = Invoke([this] { InitExitTrigger(); }, kLiveSeconds);
}

void LightningStrike::InitExitTrigger() {
  if (BoxCollider* box = object().GetBehaviour<BoxCollider>()) box->SetEnabled(false);
  // Counted from the closing, not from the showing: 0.5 s live plus 0.5 s more hides the strike
  // after 1 s.
  pending_ = Invoke([this] { HideFx(); }, kHideAfter);
}

void LightningStrike::HideFx() { object().SetActive(false); }

void LightningStrike::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (o.CompareTag("Enemy") || o.CompareTag("Car")) o.SendMessage("BeAttack", diamage);
}

}  // namespace hc
