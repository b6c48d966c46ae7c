#include "enemies/exploding_projectile.h"

#include <glm/gtx/quaternion.hpp>

#include "core/game_manager.h"
#include "core/pooled_clone.h"
#include "core/scene_object_pool.h"
#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ExplodingProjectile);

namespace {
// The rotation that turns the world forward axis onto a surface normal.
Quat FacingNormal(const Vec3& normal) {
  float len = glm::length(normal);
  // A zero normal has no direction to divide out, so the effect keeps the identity rotation.
  if (len < 1e-6f) return Quat{1, 0, 0, 0};
  return glm::rotation(kForward, normal / len);
}
}  // namespace

// Each flight starts here: a fresh clone and one the pool hands out again (its fields already set back to
// the template's) begin the same way.
void ExplodingProjectile::OnEnable() {
  // These two flags are not among the reflected fields, so the pool's return to template values
  // does not cover them; a reused bullet would otherwise stay ended.
  ended_ = false;
  exploded_ = false;
  if (!thisRigidbody) thisRigidbody = Handle<Rigidbody>(object().GetBehaviour<Rigidbody>());
  if (!thisCollider) thisCollider = Handle<Collider>(object().GetBehaviour<Collider>());
  if (Missile)
    if (SceneObject* t = world().FindWithTag(Tags::Target)) missileTarget = t->handle();
  // The first sweep must start at this flight's own position, not at a stored one from elsewhere.
  previousPosition = object().position();
  RetireObject(object(), kLifetime);
}

void ExplodingProjectile::Update() {
  timer += world().time().deltaTime;
  if (explodeOnTimer && !exploded_ && timer >= explosionTimer) Explode();
}

void ExplodingProjectile::Explode() {
  if (SceneObject* t = explosionTemplate.get()) SpawnEffect(*t, object().position(), Quat{1, 0, 0, 0});
  ended_ = true;
  exploded_ = true;
  RetireObject(object());
}

void ExplodingProjectile::FixedUpdate() {
  if (ended_) return;
  Rigidbody* body = thisRigidbody.get();
  if (Missile && body) {
    // The growth compounds per physics step: speed 100 with multiplier 0.1 becomes 110, then 121.
    projectileSpeed += projectileSpeed * projectileSpeedMultiplier;
    if (SceneObject* t = missileTarget.get()) object().LookAt(t->position());
    body->AddForce(object().forward() * projectileSpeed);
  }
  if (LookRotation && timer >= 0.05f && body) {
    Vec3 v = body->velocity();
    // A body almost at rest has no usable direction, so it keeps its rotation.
    if (glm::length(v) > 1e-4f) object().SetRotation(hc::LookRotation(v, kUp));
  }
  Sweep();
  previousPosition = object().position();
}

void ExplodingProjectile::Sweep() {
  Vec3 now = object().position();
  Vec3 path = now - previousPosition;
  float length = glm::length(path);
  if (length <= 1e-6f) return;
  QueryOptions options;
  // The hero's side's shots pass through the hero (and a mech the hero drives carries the hero inside it).
  GameManager* gm = isPlayer ? GameManager::Registered() : nullptr;
  options.ignore = {&object(), shooter.get(), gm ? gm->Player() : nullptr};
  auto hit = Physics::Of(world()).Raycast(previousPosition, path / length, length, options);
  if (hit) OnSweepHit(*hit);
}

bool ExplodingProjectile::OnSweepHit(const RaycastHit& hit) {
  SceneObject* other = hit.object;
  if (!other) return false;
  // Shots pass through each other: a salvo's missiles leave the launcher together.
  if (other->CompareTag(Tags::FX) || other->CompareTag(Tags::Bullets) || other->name() == ObjectNames::Road)
    return false;
  if (other->CompareTag(Tags::Enemy) || other->CompareTag(Tags::Car)) {
    // Scenery tagged as a car (the car park's) takes nothing.
    if (other->TakesMessage(kBeAttack)) other->SendMessage(kBeAttack, attackPower + 1);
  } else if (other->CompareTag(Tags::Player) && !isPlayer) {
    // A paused game (a cut-in) holds the enemies' fire, the bullets already on their way included.
    if (GameManager* gm = GameManager::Instance(); gm && !gm->GamePause()) gm->HPChange(1);
  }
  if (attackIndex == -1 && !other->CompareTag(Tags::Ground)) return false;
  object().SetPosition(hit.point);
  Impact(hit.point, hit.normal, true);
  TellImpact();
  End();
  return true;
}

void ExplodingProjectile::Impact(const Vec3& point, const Vec3& normal, bool rotated) {
  SceneObject* t = impactTemplate.get();
  if (!t) return;
  SpawnEffect(*t, point, rotated ? FacingNormal(normal) : Quat{1, 0, 0, 0});
}

void ExplodingProjectile::TellImpact() {
  for (const auto& b : object().behaviours())
    if (auto* listener = dynamic_cast<BulletImpactListener*>(b.get())) listener->OnBulletImpact();
}

void ExplodingProjectile::SpawnEffect(const SceneObject& tpl, const Vec3& at, const Quat& rotation) {
  if (SceneObjectPool* pool = SceneObjectPool::Instance()) pool->TakeClone(tpl, at, rotation);
  else world().Clone(tpl, at, rotation);
}

void ExplodingProjectile::OnCollisionEnter(const Collision& c) {
  if (ended_ || !c.object || c.object->CompareTag(Tags::FX)) return;
  if (const SceneObject* own = shooter.get(); own && (c.object == own || c.object->IsChildOf(own))) return;
  ObjectRef other = c.object->handle();
  if (!c.contacts.empty()) Impact(c.contacts[0].point, c.contacts[0].normal, !ignorePrevRotation);
  TellImpact();
  End();
  if (SceneObject* o = other.get())
    if (o->CompareTag(Tags::Enemy) || o->CompareTag(Tags::Car)) o->SendMessage(kBeAttack);
}

void ExplodingProjectile::End() {
  if (ended_) return;
  ended_ = true;
  shooter = {};
  if (Missile) {
    if (Collider* col = thisCollider.get()) col->SetEnabled(false);
    if (SceneObject* trail = particleKillGroup.get()) trail->SetActive(false);
    if (Rigidbody* body = thisRigidbody.get()) body->SetVelocity({0, 0, 0});
    RetireObject(object(), 5);
  } else if (!explodeOnTimer) {
    RetireObject(object());
  }
}

}  // namespace hc
