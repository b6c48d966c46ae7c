/*
 * Passes an agent's calls on to the NavMesh service of its world, whose NavMeshImpl owns the crowd
 * and also writes this agent's private state. Enabling registers the agent and disabling
 * unregisters it; crowdIndex_ tells whether it has a crowd slot in between. The destination is
 * kept apart from the crowd's own target, so it outlasts a stop or a new mesh.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/behaviour_registry.h"
#include "platform/nav/nav_internal.h"
#include "platform/world.h"

namespace hc {

void NavMeshAgent::OnEnable() { NavMesh::Of(world()).impl_->Register(this); }

void NavMeshAgent::OnDisable() {
  // The service may be absent, and then there is no list to leave.
  if (auto* n = world().FindService<NavMesh>()) n->impl_->Unregister(this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (crowdIndex_ < 0) return false;
  return NavMesh::Of(world()).impl_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  arrived_ = false;
  if (crowdIndex_ >= 0) NavMesh::Of(world()).impl_->crowd->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(const Vec3& p) {
  if (!registered_) return false;
  NavMeshImpl& impl = *NavMesh::Of(world()).impl_;
  // Cleared first, so the old trip is not resumed. If Place fails the agent has also lost its
  // former slot.
  hasDestination_ = false;
  arrived_ = false;
  return impl.Place(*this, p);
}

void NavMeshAgent::SetStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  if (crowdIndex_ < 0) return;
  NavMeshImpl& impl = *NavMesh::Of(world()).impl_;
  // Only the crowd's target is dropped; destination_ stays for the restart, which searches a new
  // path from wherever the agent then stands.
  if (stopped) impl.crowd->resetMoveTarget(crowdIndex_);
  else if (hasDestination_ && !arrived_) impl.SetDestination(*this, destination_);
}

bool NavMeshAgent::hasPath() const {
  if (crowdIndex_ < 0 || !hasDestination_ || arrived_ || stopped_) return false;
  const dtCrowdAgent* ca = NavMesh::Of(world()).impl_->CrowdAgent(*this);
  return ca && ca->targetState != DT_CROWDAGENT_TARGET_FAILED && ca->targetState != DT_CROWDAGENT_TARGET_NONE;
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ca = crowdIndex_ >= 0 ? NavMesh::Of(world()).impl_->CrowdAgent(*this) : nullptr;
  return ca && (ca->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                ca->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavMeshAgent::remainingDistance() const {
  // Infinity keeps an agent off the mesh from looking as if it had arrived.
  if (crowdIndex_ < 0) return kInfinity;
  return NavMesh::Of(world()).impl_->RemainingDistance(*this);
}

Vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ca = crowdIndex_ >= 0 ? NavMesh::Of(world()).impl_->CrowdAgent(*this) : nullptr;
  return ca ? Vec3(ca->vel[0], ca->vel[1], ca->vel[2]) : Vec3(0);
}

Vec3 NavMeshAgent::nextPosition() const {
  const dtCrowdAgent* ca = crowdIndex_ >= 0 ? NavMesh::Of(world()).impl_->CrowdAgent(*this) : nullptr;
  return ca ? Vec3(ca->npos[0], ca->npos[1], ca->npos[2]) : object().position() - Vec3(0, baseOffset, 0);
}

HC_REGISTER_BEHAVIOUR(NavMeshAgent);

}  // namespace hc
