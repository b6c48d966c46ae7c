/*
 * Places race runs by cloning their layouts after a delay, and runs the pause around a race's
 * cut-in. Awake schedules one run per layout; a finished run's last checkpoint schedules its
 * successor through StartNextMission. A touched start marker calls BeginCutIn, whose sequence
 * later lifts the pause.
 */
#include "modes/race_ctrl.h"

#include "core/event_center.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "modes/race_checkpoint.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RaceCtrl);

namespace {

Camera* GameCamera(World& world) {
  SceneObject* o = world.FindByName("Main Camera");
  return o ? o->GetBehaviour<Camera>() : nullptr;
}

}  // namespace

void RaceCtrl::Awake() {
  for (size_t i = 0; i < raceLayouts.size(); ++i) StartNextMission(static_cast<int>(i), kFirstPlacing);
}

Sequence RaceCtrl::InitNextMission(int index, float invokeTime) {
  // One flag serves all races, so scheduling any of them clears it.
  isStart = false;
  co_await WaitSeconds(invokeTime);
  InitMissionRestart(index);
}

SceneObject* RaceCtrl::InitMissionRestart(int index) {
  SceneObject* layout = index >= 0 && index < static_cast<int>(raceLayouts.size()) ? raceLayouts[static_cast<size_t>(index)].get() : nullptr;
  if (!layout) {
    log::Error("{}: mession[{}] names no race layout; the race is not placed", object().path(), index);
    return nullptr;
  }
  SceneObject* endGroup = layout->Find("MessionEndGroup");
  // Checked before cloning, because the code below uses both parts of the clone without testing
  // them again.
  if (!layout->Find("MessionStart") || !endGroup || endGroup->childCount() == 0) {
    log::Error("{}: the race layout \"{}\" needs \"MessionStart\" and checkpoints in \"MessionEndGroup\"; the race "
               "is not placed",
               object().path(), layout->path());
    return nullptr;
  }
  // The clone must be a direct child of this object: markers and checkpoints find RaceCtrl through
  // the run's parent.
  SceneObject* clone = world().Clone(*layout, layout->position(), Quat{1, 0, 0, 0}, &object());
  clone->SetName("MovePos");
  clone->SetActive(true);
  SceneObject* checkpoints = clone->Find("MessionEndGroup");
  SceneObject* last = checkpoints->GetChild(checkpoints->childCount() - 1);
  // Only the last checkpoint reads its index, to tell which race to place again.
  if (auto* item = last->GetBehaviour<RaceCheckpoint>()) item->index = index;
  clone->Find("MessionStart")->SetActive(true);
  return clone;
}

void RaceCtrl::BeginCutIn() {
  isStart = true;
  FeatureTally::Note(world(), "raceStarted");
  GameManager::Instance()->GamePause(true);
  // The camera is looked up by name both here and after the wait, so no pointer is held across the
  // cut-in.
  if (Camera* cam = GameCamera(world())) cam->SetEnabled(false);
  StartSequence(ShowMissionStart());
}

Sequence RaceCtrl::ShowMissionStart() {
  co_await WaitSeconds(kCutIn);
  EventCenter::Broadcast(GameEvent::MISSION_UI, "Move to next taret pos");
  GameManager::Instance()->GamePause(false);
  if (Camera* cam = GameCamera(world())) cam->SetEnabled(true);
}

}  // namespace hc
