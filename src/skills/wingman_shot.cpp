/*
 * Runs a shot's life through timed calls and contact callbacks. OnEnable swaps the particle
 * templates for live clones, switches the sphere collider off and queues SetAttackActive. Trigger,
 * collision and bullet contacts then meet in Impact, which sets the hasCollided flag that its
 * callers test first. Impact spawns the burst and detaches the trails, so that they can outlast
 * the shot. The template fields end up holding handles of clones.
 */
#include "skills/wingman_shot.h"

#include <string>

#include "core/pooled_clone.h"
#include "core/scene_object_pool.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/render/particle_system.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/rotation_between.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(WingmanShot);

namespace {
constexpr float kMuzzleLife = 1.5f;
constexpr float kTrailLife = 3, kImpactLife = 5, kParticleTrailLife = 2;
}  // namespace

void WingmanShot::OnEnable() {
  // A projectile effect that is already a child is this shot's own clone, so enabling the object
  // again does not clone it a second time.
  if (SceneObject* p = projectileParticle.get(); p && !p->IsChildOf(&object()))
    projectileParticle = world().Clone(*p, object().position(), object().rotation(), &object())->handle();
  if (SceneObject* m = muzzleParticle.get(); m && !m->IsChildOf(&object())) {
    // The flash hangs under the object named LJ and not under the shot, so it does not travel with
    // it.
    SceneObject* muzzle = world().Clone(*m, object().position(), object().rotation(), world().FindByName("LJ"));
    muzzleParticle = muzzle->handle();
    world().Destroy(muzzle, kMuzzleLife);
  }
  if (auto* sphere = object().GetBehaviour<SphereCollider>()) sphere->SetEnabled(false);
  Invoke([this] { SetAttackActive(); }, kArmAfter);
  // A shot from the pool goes back to it rather than away.
  RetireObject(object(), kLife);
}

void WingmanShot::SetAttackActive() {
  if (auto* sphere = object().GetBehaviour<SphereCollider>()) sphere->SetEnabled(true);
  RetireObject(object(), kLife);
}

void WingmanShot::OnBulletImpact() {
  // No struck object is passed on, so this way in bursts the shot but destroys nothing tagged
  // Destructible.
  if (!hasCollided) Impact(nullptr);
}

void WingmanShot::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  // Leaving here keeps hasCollided unset, so the shot can still burst on a later contact.
  if (o.CompareTag("Enempty") || o.name() == "ArcaneTinyObj(Clone)") return;
  // The hero's own shots leave the hero alone, and a building that takes no blow is only struck.
  if (o.CompareTag("BuildingCanDestory") && o.TakesMessage("BeAttack")) o.SendMessage("BeAttack", kDamage);
  if (!hasCollided) Impact(&o);
}

void WingmanShot::OnCollisionEnter(const Collision& c) {
  if (!hasCollided) Impact(c.object);
}

void WingmanShot::Impact(SceneObject* struck) {
  hasCollided = true;
  if (SceneObject* i = impactParticle.get()) {
    // A zero normal has no direction to turn toward, so the effect keeps the identity rotation.
    const Quat turn = impactNormal == Vec3(0) ? Quat(1, 0, 0, 0) : RotationBetween(kUp, impactNormal);
    SceneObjectPool* pool = SceneObjectPool::Instance();
    SceneObject* impact = pool ? pool->TakeClone(*i, object().position(), turn) : world().Clone(*i, object().position(), turn);
    impactParticle = impact->handle();
    RetireObject(*impact, kImpactLife);
  }
  if (struck && struck->CompareTag("Destructible")) world().Destroy(struck);
  SceneObject* flying = projectileParticle.get();
  if (flying && flying->IsChildOf(&object())) {
    for (const ObjectRef& t : trailParticles) {
      const SceneObject* trail = t.get();
      if (!trail) continue;
      if (SceneObject* child = object().Find(flying->name() + "/" + trail->name())) {
        child->SetParent(nullptr);
        world().Destroy(child, kTrailLife);
      }
    }
    world().Destroy(flying, kTrailLife);
  }
  SetAttackActive();
  bool first = true;
  for (ParticleSystem* p : object().GetBehavioursInChildren<ParticleSystem>(true)) {
    if (first) {
      first = false;
      // The first particle system found is passed over, whatever its name.
      continue;
    }
    SceneObject& o = p->object();
    if (&o == &object() || o.name().find("Trail") == std::string::npos) continue;
    o.SetParent(nullptr);
    world().Destroy(&o, kParticleTrailLife);
  }
}

}  // namespace hc
