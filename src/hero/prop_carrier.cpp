#include "hero/prop_carrier.h"

#include <algorithm>
#include <cmath>

#include "city/target_marker.h"
#include "city/throwable_prop.h"
#include "city/thrown_prop.h"
#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/pos_look_at.h"
#include "enemies/damageable.h"
#include "enemies/tank_ctrl.h"
#include "platform/anim/animator.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/rotation_between.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PropCarrier);

namespace {

constexpr const char* kHoldParameter = "IsHold";
// A throw never takes less than this to arrive: a target at the hero's feet still gets an arc.
constexpr float kShortestFlight = 0.25f;
// With nobody to throw at, the prop goes along the view and a little up.
constexpr float kLoftWithoutTarget = 3;
// A prop put down (boarding the mech) slides off the hand this fast.
constexpr float kDropSpeed = 2;
// Half the longest prop's length (a pole's).
constexpr float kLongestProp = 4.5f;

bool Alive(const SceneObject& o) {
  if (o.pendingDestroy() || !o.activeInHierarchy()) return false;
  Damageable* body = o.GetBehaviourInChildren<Damageable>();
  return body && body->GetHP() > 0;
}

// Where a throw at `target` aims: its marker's aiming point, else a body's height above its feet.
Vec3 AimPoint(const SceneObject& target) {
  if (const auto* marker = target.GetBehaviour<TargetMarker>()) return target.position() + marker->PosUIOff;
  return target.position() + kUp;
}

}  // namespace

void PropCarrier::Start() { HoldPoint(); }

void PropCarrier::PlaceHoldPoint(SceneObject& hold) {
  const Vec3 barrel = QuatFromEuler(ThrowableProp::kCarryEuler) * kForward;  // along its bore
  const Quat turn = RotationBetween(barrel, glm::normalize(kBarrelAlong));
  hold.SetLocalRotation(turn);
  hold.SetLocalScale(Vec3(kHoldScale));
  hold.SetLocalPosition(kGrip - turn * (ThrowableProp::kCarryPosition * kHoldScale));
}

SceneObject* PropCarrier::HoldPoint() {
  if (SceneObject* h = holdPoint.get()) return h;
  SceneObject* h = object().Find(kHoldPoint);
  if (!h) {
    h = world().CreateObject(kHoldPoint, &object());
    PlaceHoldPoint(*h);
  }
  holdPoint = h->handle();
  return h;
}

ThrowableProp* PropCarrier::held() const { return held_.get(); }

ThrowableProp* PropCarrier::PropInReach() const {
  // A look over the props, not a physics query: what the HUD offers must not change how the world steps.
  const Vec3 at = object().position();
  ThrowableProp* best = nullptr;
  float bestDistance = reach;
  for (ThrowableProp* prop : world().FindObjectsOfType<ThrowableProp>()) {
    const SceneObject& o = prop->object();
    const Vec3 p = o.position();
    // Far ones are passed over first, and cheaply: the city has hundreds.
    if (std::abs(p.x - at.x) > reach + kLongestProp || std::abs(p.z - at.z) > reach + kLongestProp) continue;
    if (prop->bePick || o.pendingDestroy() || o.GetBehaviour<ThrownProp>()) continue;
    Vec3 from, to;
    prop->Span(from, to);
    const Vec3 along = to - from;
    const float t = std::clamp(glm::dot(at - from, along) / std::max(glm::dot(along, along), 1e-6f), 0.0f, 1.0f);
    const float d = Distance(at, from + along * t);
    if (d < bestDistance) bestDistance = d, best = prop;
  }
  return best;
}

TankCtrl* PropCarrier::TankInReach() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) return nullptr;
  TankCtrl* best = nullptr;
  float bestDistance = tankReach;
  for (const ObjectRef& ref : gm->enemyList) {
    SceneObject* o = ref.get();
    TankCtrl* tank = o ? o->GetBehaviour<TankCtrl>() : nullptr;
    if (!tank || !tank->isActiveAndEnabled() || tank->HP <= 0 || tank->isTerminates) continue;
    if (tank->_hp <= 0 || static_cast<float>(tank->HP) > kTearableAt * static_cast<float>(tank->_hp)) continue;
    if (!o->GetBehaviourInChildren<ThrowableProp>(true)) continue;  // a tank without a gun to take
    const float d = Distance(o->position(), object().position());
    if (d < bestDistance) bestDistance = d, best = tank;
  }
  return best;
}

PropCarrier::Offer PropCarrier::WhatNow() const {
  if (held()) return Offer::Throw;
  if (GameManager* gm = GameManager::Instance(); gm && gm->Isdrive()) return Offer::None;
  if (PropInReach()) return Offer::PickUp;
  if (TankInReach()) return Offer::TearOffGun;
  return Offer::None;
}

bool PropCarrier::PickUp() {
  if (held()) return false;
  if (GameManager* gm = GameManager::Instance(); gm && gm->Isdrive()) return false;
  if (ThrowableProp* prop = PropInReach()) {
    Hold(*prop);
    return true;
  }
  TankCtrl* tank = TankInReach();
  if (!tank) return false;
  Handle<ThrowableProp> gun(tank->object().GetBehaviourInChildren<ThrowableProp>(true));
  PosLookAt::RotationAt(object(), tank->object());
  // Torn off, the gun wrecks the tank; the barrel stays in the scene, in the hero's hands.
  log::Debug("the gun of \"{}\" torn off", tank->object().name());
  tank->BeAttackTerminates();
  if (ThrowableProp* barrel = gun.get()) Hold(*barrel);
  return true;
}

void PropCarrier::Hold(ThrowableProp& prop) {
  SceneObject& o = prop.object();
  // Held, the prop neither collides nor falls: its colliders would join the hero's body.
  for (Collider* c : o.GetBehavioursInChildren<Collider>(true)) c->SetEnabled(false);
  for (Rigidbody* b : o.GetBehavioursInChildren<Rigidbody>(true)) b->SetEnabled(false);
  prop.bePick = true;
  prop.isAttacking = false;
  o.SetParent(HoldPoint(), true);
  if (prop.articlesType == PropType::TankBarrel) {
    prop.InitTagsPos();
  } else {
    // The pole's pose is the hero's, brought into the hold point's frame.
    const SceneObject& hold = *o.parent();
    const Quat unturn = glm::inverse(hold.localRotation());
    const Vec3 along = glm::normalize(kPoleAlong);
    o.SetLocalPosition(unturn * (kGrip + along * kPoleGripFromMiddle - hold.localPosition()) / kHoldScale);
    o.SetLocalRotation(unturn * RotationBetween(kUp, along));
  }
  held_ = Handle<ThrowableProp>(&prop);
  ShowHolding(true);
  log::Debug("picked up \"{}\"", o.name());
}

void PropCarrier::ShowHolding(bool holding) {
  if (Animator* anim = object().GetBehaviourInChildren<Animator>(true)) anim->SetBool(kHoldParameter, holding);
}

Vec3 PropCarrier::Ahead() const {
  Vec3 f = object().forward();
  if (Camera* cam = Camera::main(world())) f = cam->object().forward();
  f.y = 0;
  return glm::length(f) > 1e-4f ? glm::normalize(f) : kForward;
}

SceneObject* PropCarrier::ThrowTarget() const {
  GameManager* gm = GameManager::Instance();
  if (!gm) return nullptr;
  const Vec3 at = object().position();
  if (SceneObject* locked = gm->outPos.get(); locked && Alive(*locked) && Distance(locked->position(), at) <= throwRange)
    return locked;
  const Vec3 ahead = Ahead();
  const float cosAhead = std::cos(glm::radians(kAheadDegrees));
  SceneObject* best = nullptr;
  float bestDistance = throwRange;
  for (const ObjectRef& ref : gm->enemyList) {
    SceneObject* o = ref.get();
    if (!o || !Alive(*o)) continue;
    Vec3 to = o->position() - at;
    to.y = 0;
    const float d = glm::length(to);
    if (d > bestDistance || (d > 1e-3f && glm::dot(to / d, ahead) < cosAhead)) continue;
    bestDistance = d;
    best = o;
  }
  return best;
}

bool PropCarrier::Throw() {
  ThrowableProp* prop = held();
  if (!prop) return false;
  const Vec3 g = Physics::Of(world()).gravity();
  Vec3 velocity;
  SceneObject* target = ThrowTarget();
  if (target) {
    PosLookAt::RotationAt(object(), *target);
    // The arc that meets the aiming point: across at the throw's speed, up by what gravity takes away.
    const Vec3 from = prop->object().position(), to = AimPoint(*target);
    const float t = std::max(Distance(from, to) / throwSpeed, kShortestFlight);
    velocity = (to - from) / t - g * (0.5f * t);
  } else {
    PosLookAt::RotationAt(object(), object().position() + Ahead());
    velocity = Ahead() * throwSpeed + kUp * kLoftWithoutTarget;
  }
  log::Debug("threw \"{}\" at {}", prop->object().name(), target ? target->name() : std::string("nothing"));
  Release(velocity, true);
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffect(SoundType::EmptyPunch);
  FeatureTally::Note(world(), "propThrown");
  return true;
}

void PropCarrier::Release(const Vec3& velocity, bool thrown) {
  ThrowableProp* prop = held();
  if (!prop) return;
  SceneObject& o = prop->object();
  o.SetParent(nullptr, true);
  prop->bePick = false;
  prop->isAttacking = thrown;
  SceneObject& hero = object();
  o.AddBehaviour<ThrownProp>([&](ThrownProp& flight) {
    flight.velocity = velocity;
    flight.thrower = hero.handle();
  });
  held_ = {};
  ShowHolding(false);
}

void PropCarrier::Update() {
  if (!held()) return;
  // Aboard the mech the hands are on its controls.
  if (GameManager* gm = GameManager::Instance(); gm && gm->Isdrive())
    Release(object().right() * kDropSpeed, false);
}

}  // namespace hc
