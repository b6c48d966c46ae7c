#include "skills/homing_rocket.h"

#include <algorithm>
#include <cmath>

#include "core/audio_manager.h"
#include "core/pooled_clone.h"
#include "core/scene_object_pool.h"
#include "enemies/effect_lifetime.h"
#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(HomingRocket);

// Each flight starts here: a new rocket and one the pool hands out again begin the same way.
void HomingRocket::OnEnable() {
  exploded_ = false;
  RetireObject(*object().root(), kLife);
}

void HomingRocket::Update() {
  SceneObject& root = *object().root();
  Rigidbody* body = root.GetBehaviour<Rigidbody>();
  if (body && !body->enabled()) body = nullptr;  // a reused rocket still on its launch rail
  if (SceneObject* target = homingTarget.get()) {
    if (glm::distance(root.position(), target->position()) < kCloseEnough) {
      homingTarget = {};  // close enough: it flies straight on into the target
      return;
    }
    force += 2 * world().time().deltaTime;
    if (RoundHalfAwayFromZero(force) % 2 == 0) look = false;
    if (body) body->SetVelocity({0, 0, 0});
    if (!look) {
      look = true;
      Vec3 to = target->position() - root.position();
      if (glm::length(to) > 1e-4f) world().Service<Tweens>().Rotate(root, LookRotation(to, kUp), kTurnSeconds);
    }
    if (body) body->AddForce(root.forward() * (kChaseThrust * force));
  } else if (body && !exploded_) {
    body->AddForce(root.forward() * kStraightThrust);
  }
}

void HomingRocket::OnTriggerEnter(Collider& other) {
  // One explosion per rocket: volumes entered in the same step after the first are not hit again.
  if (exploded_) return;
  SceneObject& o = other.object();
  const bool bursts = o.CompareTag(Tags::Enemy) || o.CompareTag(Tags::Car) || o.CompareTag(Tags::Ground) ||
                      o.CompareTag(Tags::Building) || (o.CompareTag(Tags::Player) && !isPlayer);
  // The blast is heard where the rocket bursts, not where it brushes past the hero or its own salvo.
  if (!bursts) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::MissileBlast, object().position());
  if (o.CompareTag(Tags::Enemy)) {
    Explode();
    SpawnBlast();
  } else if (o.CompareTag(Tags::Car)) {
    ObjectRef car = o.handle();
    Explode();
    SpawnBlast();
    if (SceneObject* c = car.get()) c->SendMessage(kBeAttack, kCarDamage);
  } else {
    Explode();
  }
}

void HomingRocket::Explode() {
  exploded_ = true;
  homingTarget = {};
  SceneObject& root = *object().root();
  if (Rigidbody* body = root.GetBehaviour<Rigidbody>()) body->SetVelocity({0, 0, 0});
  const PooledClone* marker = root.GetBehaviour<PooledClone>();
  const bool pooled = marker && marker->pooled();
  float remains = kSpentLife;
  if (SceneObject* burst = object().GetChild(1)) {
    burst->SetActive(true);
    burst->LookAt(Vec3(0, 1, 0));
    // A pooled rocket keeps its burst (the stopped rocket holds it in place) and waits for it to end,
    // so the burst goes back to the pool with the rest.
    if (!pooled) burst->SetParent(nullptr);
    else if (const EffectLifetime* life = burst->GetBehaviour<EffectLifetime>())
      remains = std::max(remains, life->lifetime);
  }
  if (SceneObject* bodyChild = object().GetChild(0)) bodyChild->SetActive(false);
  if (Collider* c = object().GetBehaviour<Collider>()) c->SetEnabled(false);
  // Nothing of it is left to see once the burst is on its own: the spent rocket goes soon after.
  RetireObject(root, remains);
}

void HomingRocket::SpawnBlast() {
  const SceneObject* tpl = expor.get();
  if (!tpl) return;
  // The blast comes from the pool and goes back to it.
  SceneObjectPool* pool = SceneObjectPool::Instance();
  SceneObject* blast = pool ? pool->TakeClone(*tpl, object().position(), Quat{1, 0, 0, 0})
                            : world().Clone(*tpl, object().position(), Quat{1, 0, 0, 0});
  world().Service<Tweens>().Scale(*blast, Vec3(3, 3, 3), 0.1f);
  blast->SetActive(true);
  RetireObject(*blast, 0.15f);
}

}  // namespace hc
