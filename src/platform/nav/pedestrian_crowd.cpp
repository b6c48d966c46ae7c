/*
 * Makes pedestrians from a template or a plain object and keeps them strolling over the mesh.
 * Create adds whichever of collider, agent and walker is missing, then hands over the crowd's
 * speed, radius and pauses. After that PedestrianWalker::Update alternates between a leg to a
 * random point and a pause.
 */
#include "platform/nav/pedestrian_crowd.h"

#include "platform/behaviour_registry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/world.h"

namespace hc {

SceneObject* PedestrianCrowd::Create() {
  SceneObject& self = object();
  SceneObject* parent = pedestrians.get();
  if (!parent && self.parent()) parent = self.parent()->Find("NPCs");
  // Never under the factory itself: it moves from spawn point to spawn point and would carry them along.
  SceneObject* p = nullptr;
  if (SceneObject* t = pedestrian.get()) {
    p = world().Clone(*t, self.position(), self.rotation(), parent);
  } else {
    p = world().CreateObject("Pedestrian", parent);
    p->SetPosition(self.position());
  }
  if (!p->GetBehaviour<CapsuleCollider>()) {
    auto* c = p->AddBehaviour<CapsuleCollider>();
    c->radius = 0.3f;
    c->height = 1.8f;
    // Half of the 1.8 height, which puts the capsule's bottom at the object's origin.
    c->center = {0, 0.9f, 0};
  }
  auto* agent = p->GetBehaviour<NavMeshAgent>();
  if (!agent) {
    agent = p->AddBehaviour<NavMeshAgent>();
    agent->radius = 0.3f;
    agent->height = 1.8f;
  }
  // Applies to a template's own agent too, while its radius and height are kept.
  agent->speed = walkSpeed;
  auto* walker = p->GetBehaviour<PedestrianWalker>();
  if (!walker) walker = p->AddBehaviour<PedestrianWalker>();
  walker->walkRadius = walkRadius;
  walker->pauseMin = pauseMin;
  walker->pauseMax = pauseMax;
  p->SetActive(true);
  return p;
}

void PedestrianWalker::Update() {
  auto* agent = object().GetBehaviour<NavMeshAgent>();
  if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return;
  if (pause_ > 0) {
    pause_ -= world().time().deltaTime;
    return;
  }
  // With a stopping distance of 0 the leg ends at 0.2 left. A lost path ends it as well.
  if (walking_ && (agent->hasPath() || agent->pathPending()) &&
      agent->remainingDistance() > agent->stoppingDistance + 0.2f)
    return;
  if (walking_) {
    walking_ = false;
    pause_ = world().random().Range(pauseMin, pauseMax);
    return;
  }
  auto next = NavMesh::Of(world()).RandomPointAround(agent->nextPosition(), walkRadius);
  // If no point is found or it is refused, walking_ stays false and the next update tries again.
  if (next && agent->SetDestination(*next)) {
    walking_ = true;
    ++legs_;
  }
}

HC_REGISTER_BEHAVIOUR(PedestrianCrowd);
HC_REGISTER_BEHAVIOUR(PedestrianWalker);

}  // namespace hc
