/*
 * Awake schedules a placing for each layout; after the wait, the layout is checked and cloned
 * below this object. The clone's start marker later calls BeginCutIn, and its last checkpoint
 * calls StartNextMession, which closes the loop. The timed work runs as sequences on this object,
 * so it does not depend on a clone that may be destroyed meanwhile.
 */
#include "modes/move_tart_mession.h"

#include "core/event_center.h"
#include "core/game_manager.h"
#include "modes/mession_end_item.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MoveTartMession);

namespace {

Camera* GameCamera(World& world) {
  SceneObject* o = world.FindByName("Main Camera");
  return o ? o->GetBehaviour<Camera>() : nullptr;
}

}  // namespace

void MoveTartMession::Awake() {
  for (size_t i = 0; i < mession.size(); ++i) StartNextMession(static_cast<int>(i), kFirstPlacing);
}

Sequence MoveTartMession::InitNextMession(int index, float invokeTime) {
  isStart = false;
  co_await WaitSeconds(invokeTime);
  InitMessionReStart(index);
}

SceneObject* MoveTartMession::InitMessionReStart(int index) {
  SceneObject* layout = index >= 0 && index < static_cast<int>(mession.size()) ? mession[static_cast<size_t>(index)].get() : nullptr;
  if (!layout) {
    log::Error("{}: mession[{}] names no race layout; the race is not placed", object().path(), index);
    return nullptr;
  }
  SceneObject* endGroup = layout->Find("MessionEndGroup");
  // The layout is checked before cloning because the code below uses both parts of the clone
  // without a null test and takes childCount() - 1 as an index.
  if (!layout->Find("MessionStart") || !endGroup || endGroup->childCount() == 0) {
    log::Error("{}: the race layout \"{}\" needs \"MessionStart\" and checkpoints in \"MessionEndGroup\"; the race "
               "is not placed",
               object().path(), layout->path());
    return nullptr;
  }
  SceneObject* clone = world().Clone(*layout, layout->position(), Quat{1, 0, 0, 0}, &object());
  clone->SetName("MovePos");
  // The layout is kept switched off, so its copy has to be switched on.
  clone->SetActive(true);
  SceneObject* checkpoints = clone->Find("MessionEndGroup");
  SceneObject* last = checkpoints->GetChild(checkpoints->childCount() - 1);
  // Only the last checkpoint passes its index on, to have the same race placed again.
  if (auto* item = last->GetBehaviour<MessionEndItem>()) item->index = index;
  clone->Find("MessionStart")->SetActive(true);
  return clone;
}

void MoveTartMession::BeginCutIn() {
  isStart = true;
  GameManager::Instance()->GamePause(true);
  if (Camera* cam = GameCamera(world())) cam->SetEnabled(false);
  StartSequence(ShowMessionStart());
}

Sequence MoveTartMession::ShowMessionStart() {
  co_await WaitSeconds(kCutIn);
  EventCenter::Broadcast(EventCentType::MESSION_UI, "Move to next taret pos");
  GameManager::Instance()->GamePause(false);
  // The camera is looked up again after the wait instead of holding a pointer across it.
  if (Camera* cam = GameCamera(world())) cam->SetEnabled(true);
}

}  // namespace hc
