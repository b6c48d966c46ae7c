/*
 * Keeps a spawn position ready by collecting the candidates once in Awake and then choosing among
 * them again in an endless sequence begun by Start, first after 1 s and then every 0.5 s.
 */
#include "enemies/road_point_picker.h"

#include "core/game_manager.h"
#include "enemies/spawn_point_choice.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RoadPointPicker);

void RoadPointPicker::Awake() { CollectRoadPoints(); }

void RoadPointPicker::Start() { StartSequence(PickLoop()); }

void RoadPointPicker::CollectRoadPoints() {
  roadList.clear();
  SceneObject* root = bornTraffic.get();
  if (!root) return;
  for (RoadPoint* p : root->GetBehavioursInChildren<RoadPoint>(true))
    if (&p->object() != root) roadList.emplace_back(p);
}

void RoadPointPicker::Pick() {
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm ? gm->Player() : nullptr;
  if (!hero) return;
  RoadPoint* p = NearestUnseenPoint(roadList, hero->position());
  // With no unseen point outPoint is emptied, whereas the missing-hero return above leaves the
  // previous choice standing.
  outPoint = p ? p->object().handle() : ObjectRef();
}

Sequence RoadPointPicker::PickLoop() {
  co_await WaitSeconds(kFirstPick);
  for (;;) {
    Pick();
    co_await WaitSeconds(kPickEvery);
  }
}

}  // namespace hc
