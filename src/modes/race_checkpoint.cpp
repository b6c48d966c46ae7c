/*
 * Moves a race run from one checkpoint to the next, using sibling order as the race order. The
 * last one hands the restart to RaceCtrl two levels up, announces success and destroys the run.
 */
#include "modes/race_checkpoint.h"

#include "core/event_center.h"
#include "core/feature_tally.h"
#include "modes/race_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RaceCheckpoint);

void RaceCheckpoint::OnTriggerEnter(Collider& other) {
  // A checkpoint already passed (or a run already finished and on its way out) counts no more.
  if (!other.object().CompareTag("Player") || !object().activeInHierarchy()) return;
  SceneObject* group = object().parent();
  if (!group) return;
  // Going inactive first makes the guard above reject a second touch.
  object().SetActive(false);
  const size_t s = object().siblingIndex();
  // With three checkpoints, sibling 1 shows sibling 2; for sibling 2, 3 < 3 fails and the race
  // finishes.
  if (s + 1 < group->childCount()) {
    group->GetChild(s + 1)->SetActive(true);
    return;
  }
  log::Info("完成限时挑战");
  FeatureTally::Note(world(), "raceFinished");
  SceneObject* run = group->parent();
  SceneObject* owner = run ? run->parent() : nullptr;
  if (auto* races = owner ? owner->GetBehaviour<RaceCtrl>() : nullptr)
    races->StartNextMission(index, RaceCtrl::kPlaceAgain);
  EventCenter::Broadcast(GameEvent::MISSION_UI, "Mession Succeed");
  if (run) world().Destroy(run);
}

}  // namespace hc
