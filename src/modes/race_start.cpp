/*
 * Turns a touch by the player into the start of a race: it activates the run's cut-in and
 * checkpoints, hides the marker so it cannot fire again, and leaves the timed pause to the
 * RaceCtrl above the run.
 */
#include "modes/race_start.h"

#include "modes/race_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RaceStart);

void RaceStart::OnTriggerEnter(Collider& other) {
  if (!other.object().CompareTag("Player") || !object().activeInHierarchy()) return;
  SceneObject* run = object().parent();
  if (!run) return;
  if (SceneObject* cut = run->Find("TimeLine")) cut->SetActive(true);
  if (SceneObject* checkpoints = run->Find("MessionEndGroup")) checkpoints->SetActive(true);
  object().SetActive(false);
  if (SceneObject* owner = run->parent())
    if (auto* races = owner->GetBehaviour<RaceCtrl>()) races->BeginCutIn();
}

}  // namespace hc
