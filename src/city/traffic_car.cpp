#include "city/traffic_car.h"

#include <cmath>

#include "city/steering_buttons.h"
#include "core/game_manager.h"
#include "enemies/damageable.h"
#include "enemies/soldier_ctrl.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/behaviour_registry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc::OLDTRAFFIC {

HC_REGISTER_BEHAVIOUR(TrafficCar);

namespace {
// Within reach of a waypoint on the ground plane. Height is left out (the car rides above the painted
// point); both ground axes count, or a lane running along one axis would match all its waypoints at once.
bool Reached(const Vec3& car, const Vec3& point) {
  // Squared distances spare the root: offsets of 0.6 and 0.7 give 0.85, within reach; 0.8 and 0.7
  // give 1.13, not yet.
  float dx = car.x - point.x, dz = car.z - point.z;
  return dx * dx + dz * dz < TrafficCar::kReached * TrafficCar::kReached;
}
}  // namespace

SceneObject* TrafficCar::Waypoint(int i) const {
  SceneObject* lane = move.get();
  return lane && i >= 0 ? lane->GetChild(size_t(i)) : nullptr;
}

void TrafficCar::HeadFor(SceneObject* waypoint) {
  auto* agent = object().GetBehaviour<NavMeshAgent>();
  if (!agent || !waypoint) return;
  // The position is compared as well as the object, so a waypoint that has moved is requested
  // again.
  if (headingFor_.get() == waypoint && headingAt_ == waypoint->position()) return;
  // Only an accepted destination is remembered; a refused one is tried again on the next call.
  if (agent->SetDestination(waypoint->position())) {
    headingFor_ = waypoint->handle();
    headingAt_ = waypoint->position();
  }
}

void TrafficCar::Halt() {
  auto* agent = object().GetBehaviour<NavMeshAgent>();
  if (agent) {
    agent->speed = 0;
    if (agent->isOnNavMesh()) agent->SetDestination(object().position());
  }
  // The agent may now be aimed at the car's own position. Without this reset HeadFor() would take
  // the old waypoint as still requested, and the car would not leave after DriveOn().
  headingFor_ = {};
  moveTime = 0;
  canmove = false;
}

void TrafficCar::Honk() {
  AudioSource* source = object().GetBehaviour<AudioSource>();
  AudioClipRef horn = AudioClipLibrary::Shared().Find(kHornClip);
  if (source && source->isActiveAndEnabled() && horn) source->PlayOneShot(horn, kHornLoudness);
}

void TrafficCar::DriveOn() {
  canmove = true;
  auto* agent = object().GetBehaviour<NavMeshAgent>();
  if (!agent) return;
  agent->speed = defcultSpeed;
  if (agent->isOnNavMesh()) HeadFor(Waypoint(moveIndex));
}

bool TrafficCar::HeroInTheWay() const {
  GameManager* gm = GameManager::Instance();
  SceneObject* hero = gm ? gm->Player() : nullptr;
  SceneObject* front = object().Find("Forward");
  if (!hero || !front || !hero->activeInHierarchy()) return false;
  // The car's body in its own frame (half its width, its back end along its heading), measured once.
  if (!measured_) {
    measured_ = true;
    if (auto* body = object().GetBehaviourInChildren<BoxCollider>()) {
      const Vec3 scale = glm::abs(body->object().lossyScale());
      halfWidth_ = body->size.x * scale.x / 2;
      back_ = glm::dot(body->object().position() - object().position(), object().forward()) +
              body->center.z * scale.z - body->size.z * scale.z / 2;
    }
  }
  const float halfWidth = halfWidth_, back = back_;
  float radius = 0.5f;
  if (auto* mover = hero->GetBehaviour<CharacterController>()) radius = mover->radius;
  const Vec3 d = hero->position() - object().position();
  const Vec3 forward = object().forward();
  const float ahead = glm::dot(d, forward), across = std::fabs(glm::dot(d, object().right()));
  const float bumper = glm::dot(front->position() - object().position(), forward);
  // The hero's middle stands about a body's half-height over the road; one flying over the roofs is no
  // obstacle.
  if (d.y < -1 || d.y > 3.5f) return false;
  // In the path ahead, or leaning on the car anywhere round its body (its own contact with the hero's
  // mover is not reported to it, so it is judged here).
  const bool inPath = ahead > 0 && ahead < bumper + kLookAhead + radius && across < halfWidth + kSideRoom + radius;
  const bool against = ahead > back - radius - kTouch && ahead < bumper + radius && across < halfWidth + radius + kTouch;
  return inPath || against;
}

void TrafficCar::FixedUpdate() {
  if (SceneObject* front = object().Find("Forward")) {
    auto hit = Physics::Of(world()).SphereCast(front->position(), kLookRadius, front->forward(), kLookAhead);
    const bool heldUp = heroTouching_ || HeroInTheWay();
    if (!heldUp) heldUpFor_ = 0, nextHonk_ = kHonkAfter;
    if (heldUp) {
      Halt();
      heldUpFor_ += world().time().deltaTime;
      if (heldUpFor_ >= nextHonk_) {
        Honk();
        nextHonk_ += kHonkEvery;
      }
    } else if (!hit) {
      DriveOn();
    } else if (hit->object && (hit->object->CompareTag("Car") || hit->object->CompareTag("Player"))) {
      Halt();
    }
  }
  if (!canmove) return;
  SceneObject* lane = move.get();
  if (!lane || lane->childCount() == 0) return;
  if (SceneObject* target = Waypoint(moveIndex); target && Reached(object().position(), target->position()))
    moveIndex = (moveIndex + 1) % int(lane->childCount());
  if (moveIndex >= int(lane->childCount())) moveIndex = 0;
  auto* agent = object().GetBehaviour<NavMeshAgent>();
  if (agent && agent->isOnNavMesh()) HeadFor(Waypoint(moveIndex));
}

void TrafficCar::OnCollisionStay(const Collision& c) {
  SceneObject* other = c.object;
  if (!other) return;
  if (other->CompareTag("Player")) {
    heroTouching_ = true;
    Halt();
  } else if (other->CompareTag("Enemy") && canmove && other->GetBehaviour<SoldierCtrl>()) {
    world().SendMessage(*other, kBeAttack, kRunOverDamage);
  }
}

void TrafficCar::OnCollisionExit(const Collision& c) {
  if (c.object && c.object->CompareTag("Player")) {
    heroTouching_ = false;
    if (!HeroInTheWay()) DriveOn();
  }
}

void TrafficCar::StopCar() {
  if (auto* agent = object().GetBehaviour<NavMeshAgent>()) agent->speed = 0;
  // The drivable-car component the hero steers with is switched on here once the hero can drive.
  SetEnabled(false);
}

void TrafficCar::ReStart() {
  if (auto* agent = object().GetBehaviour<NavMeshAgent>()) {
    agent->speed = defcultSpeed;
    agent->SetEnabled(true);
  }
  SetEnabled(true);
  canmove = true;
  // Forgets the last destination so that the next HeadFor() hands the waypoint to the agent again.
  headingFor_ = {};
}

void TrafficCar::ApplyLocalPositionToVisuals(SceneObject& wheel) {
  SceneObject* visual = wheel.GetChild(0);
  auto* collider = wheel.GetBehaviour<WheelCollider>();
  if (!visual || !collider) return;
  Vec3 p;
  Quat q;
  collider->GetWorldPose(p, q);
  visual->SetPositionAndRotation(p, q);
}

}  // namespace hc::OLDTRAFFIC
