/*
 * Fills a crowd in one go when the area is enabled, then leaves a sequence running that tops it up
 * after it has died out. Both paths make pedestrians through CreateOne, which needs the factory's
 * crowd component and at least one entry in initPos. That list is shared with the mesh check,
 * which shortens it for good.
 */
#include "city/crowd_area.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/pedestrian_crowd.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CrowdArea);

namespace {
constexpr float kOnMesh = 1.0f;  // how far a candidate may lie from the walkable surface
}

void CrowdArea::OnEnable() {
  // checked_ is false until Start has run, so the first enable leaves the list alone; later ones
  // filter it before the fill.
  if (checked_) DropPositionsOffTheMesh();
  SceneObject* npcs = object().Find("NPCs");
  size_t have = npcs ? npcs->childCount() : 0;
  // With bornCount 8 and 5 children present, three are made. The max keeps a negative bornCount
  // from becoming a huge size_t. One failed creation ends the fill.
  for (size_t i = have; i < size_t(std::max(bornCount, 0)); ++i)
    if (!CreateOne()) break;
  StartSequence(Refill());
}

void CrowdArea::Start() {
  checked_ = true;
  DropPositionsOffTheMesh();
}

void CrowdArea::DropPositionsOffTheMesh() {
  NavMesh& nav = NavMesh::Of(world());
  if (!nav.built()) return;
  // Going from the back, an erase shifts only entries already visited, so the logged index is
  // still the entry's place in the list as this pass found it.
  for (size_t i = initPos.size(); i-- > 0;) {
    if (nav.SamplePosition(initPos[i], kOnMesh)) continue;
    log::Error("{}: crowd area \"{}\": initPos[{}] ({}, {}, {}) is off the navigation mesh; not used",
               world().activeSceneName(), object().path(), i, initPos[i].x, initPos[i].y, initPos[i].z);
    initPos.erase(initPos.begin() + long(i));
  }
}

SceneObject* CrowdArea::CreateOne() {
  SceneObject* factory = object().Find("NPC Factory");
  auto* crowd = factory ? factory->GetBehaviour<PedestrianCrowd>() : nullptr;
  if (!crowd || initPos.empty()) return nullptr;
  SceneObject* p = crowd->Create();
  if (!p) return nullptr;
  p->SetPosition(initPos[size_t(world().random().Range(0, int(initPos.size())))]);
  p->SetActive(true);
  p->SetTag("Enemy");
  return p;
}

Sequence CrowdArea::Refill() {
  co_await WaitSeconds(10);
  for (;;) {
    SceneObject* npcs = object().Find("NPCs");
    if (npcs && npcs->childCount() == 0)
      for (int i = 0; i < kRefill; ++i) CreateOne();
    co_await WaitSeconds(5);
  }
}

}  // namespace hc
