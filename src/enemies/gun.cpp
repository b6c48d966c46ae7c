/*
 * Turns a fire request into spawned flashes, shells and bullets, taken from the pool where there
 * is one. FireStart shoots at once and leaves `firing` set, so Update can repeat the shot for
 * rapid-fire kinds until FireEnd. Each shot looks its ammunition up through Kind by `bombType`, so
 * a switch takes effect on the next shot. A salvo runs as a sequence instead: it throws its
 * missiles upward in a fan, then a separate SteerMissile sequence stops each one and sends it at
 * the target.
 */
#include "enemies/gun.h"

#include <algorithm>

#include "core/audio_manager.h"
#include "core/feature_tally.h"
#include "core/game_manager.h"
#include "core/scene_object_pool.h"
#include "enemies/damageable.h"
#include "enemies/exploding_projectile.h"
#include "hero/camera_shake.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(Gun);

namespace {

// Small and large launcher wobbles, in degrees about x, y, z; both cycles share one step counter.
constexpr Vec3 kMinorSteps[6] = {{0, 1, 0}, {1, 1, 0}, {1, -3, 0}, {-2, 1, 0}, {1, 1, 1}, {-1, -1, -1}};
// Over a full cycle the angles about each axis add up to zero, such as 25 - 50 + 25 about y, so
// the wobble does not build up. That holds only while one table is used for the whole cycle.
constexpr Vec3 kMajorSteps[6] = {{0, 25, 0}, {0, -50, 0}, {0, 25, 0}, {25, 0, 0}, {-50, 0, 0}, {25, 0, 0}};

// Without a registered manager the game counts as running.
bool Paused() {
  GameManager* gm = GameManager::Registered();
  return gm && gm->GamePause();
}

}  // namespace

bool Gun::HoldingFire() const { return !isPlayer && Paused(); }

// The pointer leads into `bombList`, so it must not be kept across a change to that list or across
// a wait. An index outside the list gives null, which also covers an empty list.
const Ammunition* Gun::Kind() const {
  if (bombType < 0 || static_cast<size_t>(bombType) >= bombList.size()) return nullptr;
  return &bombList[static_cast<size_t>(bombType)];
}

// The first shot does not wait for the cooldown, so every call fires once, even when the gun is
// already firing.
void Gun::FireStart() {
  firing = true;
  Fire();
}

void Gun::FireEnd() {
  firing = false;
  firingTimer = 0;
}

// Passing either end lands on the opposite end, not on the remainder: with 3 kinds, a step of 4
// from kind 1 selects kind 0, not kind 2.
void Gun::Switch(int value) {
  int n = static_cast<int>(bombList.size());
  if (n == 0) return;
  bombType += value;
  if (bombType < 0) bombType = n - 1;
  if (bombType >= n) bombType = 0;
}

void Gun::Update() {
  const Ammunition* k = Kind();
  // Each shot is due a cooldown after the last was due (a frame's overshoot carries over), so the rate is
  // the authored one at any frame rate.
  if (const float period = k ? k->rapidFireCooldown + rapidFireDelay : 0;
      k && k->rapidFire && firing && firingTimer > period) {
    Fire();
    // With a period of 0.1 and the timer at 0.13, 0.03 is carried over. After a long frame at 0.5
    // the carry is cut to 0.1, so a stall causes one quick follow-up shot and not a burst.
    firingTimer = period > 0 ? std::min(firingTimer - period, period) : 0;
  }
  if (firing) firingTimer += world().time().deltaTime;
}

SceneObject* Gun::Spawn(const ObjectRef& tmpl, const SceneObject& at, bool attach) {
  SceneObject* t = tmpl.get();
  if (!t) return nullptr;
  return Spawn(*t, at.position(), at.rotation(), attach);
}

// Bullets, flashes and shells come from the pool and go back to it when they end.
SceneObject* Gun::Spawn(const SceneObject& tmpl, const Vec3& position, const Quat& rotation, bool attach) {
  // An attached object becomes a child of the gun itself, not of the locator it was placed at.
  SceneObject* parent = attach ? &object() : nullptr;
  if (SceneObjectPool* pool = SceneObjectPool::Instance()) return pool->TakeClone(tmpl, position, rotation, parent);
  return world().Clone(tmpl, position, rotation, parent);
}

void Gun::Fire() {
  const Ammunition* k = Kind();
  if (!k) {
    if (!reportedNoKind_) log::Error("projectileActor: \"{}\" has no ammunition kind {}", object().path(), bombType);
    reportedNoKind_ = true;
    return;
  }
  // Tested after the kind, so a badly set up gun is reported even while it holds fire.
  if (HoldingFire()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::HelicopterGun, object().position());
  bool paused = Paused();
  if (SceneObject* flareAt = spawnLocatorMuzzleFlare.get()) Spawn(k->muzzleflare, *flareAt, !paused);
  if (k->hasShells)
    if (SceneObject* shellAt = shellLocator.get()) Spawn(k->shellTemplate, *shellAt, false);
  if (Animator* recoil = recoilAnimator.get()) recoil->SetTrigger("recoil_trigger");
  SceneObject* at = spawnLocator.get();
  if (!at) at = &object();
  if (SceneObject* bullet = Spawn(k->bombTemplate, *at, false)) {
    if (auto* b = bullet->GetBehaviour<ExplodingProjectile>()) {
      b->isPlayer = isPlayer;
      b->attackPower = attackPower;
      b->shooter = Shooter().handle();
    }
    // The force is drawn anew for each shot and tripled: a range of 100 to 200 gives 300 to 600.
    // Pellets use the same range without the factor.
    if (auto* body = bullet->GetBehaviour<Rigidbody>())
      body->AddForce(at->forward() * (3 * world().random().Range(k->min, k->max)));
  }
  if (k->shotgunBehavior) Pellets(*k);
}

// Pellets keep the template's side and damage.
void Gun::Pellets(const Ammunition& k) {
  // Each pellet needs a locator of its own: 5 pellets with 3 locators give 3. An empty locator
  // loses its pellet, as no other takes its place.
  int n = std::min<int>(k.shotgunPellets, static_cast<int>(shotgunLocator.size()));
  for (int i = 0; i < n; ++i) {
    SceneObject* at = shotgunLocator[static_cast<size_t>(i)].get();
    if (!at) continue;
    if (SceneObject* pellet = Spawn(k.bombTemplate, *at, false)) {
      if (auto* b = pellet->GetBehaviour<ExplodingProjectile>()) b->shooter = Shooter().handle();
      if (auto* body = pellet->GetBehaviour<Rigidbody>())
        body->AddForce(at->forward() * world().random().Range(k.min, k.max));
    }
  }
}

// The body the gun belongs to: the nearest object above it (itself included) that can be hurt or is the
// hero, else the top of its tree.
SceneObject& Gun::Shooter() {
  SceneObject* o = &object();
  for (SceneObject* up = o; up; up = up->parent()) {
    if (up->CompareTag("Player")) return *up;
    for (const auto& b : up->behaviours())
      if (dynamic_cast<Damageable*>(b.get())) return *up;
    // `o` trails one step behind `up`, so when the climb runs out of parents it holds the root.
    o = up;
  }
  return *o;
}

// Spreads the missiles to both sides of the middle: for n = 10, i runs from 2 to 11 and the slots
// from -4 to 5.
int Gun::SalvoSlot(int i, int n) { return n % 2 != 0 ? i - n / 2 : i - n / 2 - 1; }

void Gun::FireMissileSalvoStart(SceneObject* target, std::function<void()> action) {
  // The position is taken now as a fallback, so the missiles still have a point to fly to if the
  // target is gone when they turn.
  StartSequence(Salvo(target ? target->handle() : ObjectRef(), target ? target->position() : Vec3{0, 0, 0},
                      std::move(action)));
}

void Gun::FireMissileSalvoStart(const Vec3& point, std::function<void()> action) {
  StartSequence(Salvo(ObjectRef(), point, std::move(action)));
}

// The arguments are held by value because the sequence goes on after its caller has returned. All
// launches happen before the first wait, so `k` is not used across one.
Sequence Gun::Salvo(ObjectRef target, Vec3 point, std::function<void()> action) {
  const Ammunition* k = Kind();
  int launched = 0;
  if (k) {
    int n = MissileCount;
    bool paused = Paused();
    GameManager* gm = GameManager::Registered();
    SceneObject* hero = gm ? gm->Player() : nullptr;
    Vec3 heroRight = hero ? hero->right() : kRight;
    for (int i = 2; i <= n + 1; ++i) {
      // Unset, the shaker is the view's own.
      if (CameraShake) {
        if (SceneObject* shaker = CameraShakeCaller.get()) shaker->SendMessage("ShakeCamera");
        else hc::CameraShake::ShakeView(world());
      }
      // The flash is placed at the locator but turned like the gun, unlike the one in Fire.
      if (SceneObject* flareAt = spawnLocatorMuzzleFlare.get())
        if (SceneObject* t = k->muzzleflare.get())
          Spawn(*t, flareAt->position(), object().rotation(), !paused);
      if (k->hasShells)
        if (SceneObject* shellAt = shellLocator.get()) Spawn(k->shellTemplate, *shellAt, false);
      if (Animator* recoil = recoilAnimator.get()) recoil->SetTrigger("recoil_trigger");
      SceneObject* at = spawnLocator.get();
      if (!at) at = &object();
      SceneObject* missile = Spawn(k->bombTemplate, *at, false);
      // A missile that could not be spawned leaves its slot empty; the others keep their places in
      // the fan.
      if (!missile) continue;
      // The gun's side and damage go with each missile, it passes through the gun's own body, and a salvo at
      // a target homes on it.
      if (auto* b = missile->GetBehaviour<ExplodingProjectile>()) {
        b->isPlayer = isPlayer;
        b->attackPower = attackPower;
        b->shooter = Shooter().handle();
        if (target) b->missileTarget = target;
      }
      ++launched;
      float s = static_cast<float>(SalvoSlot(i, n));
      // The slot sets the sideways push. In the running game slot -4 gets 3000 up and 8000 along
      // the hero's right, slot 5 gets 10000 to the left. During a pause the fan is weaker and lies
      // along the world's x axis.
      Vec3 push = paused ? kUp * 1000.0f + Vec3{-1, 0, 0} * s * 1000.0f : kUp * 3000.0f - heroRight * s * 2000.0f;
      if (auto* body = missile->GetBehaviour<Rigidbody>()) body->AddForce(push);
      StartSequence(SteerMissile(missile->handle(), target, point));
    }
  }
  if (launched > 0) FeatureTally::Note(world(), "rocketSalvo");
  co_await WaitSeconds(0.3f);
  // Runs 0.3 seconds after the launch, before the missiles have finished steering, and also when
  // nothing was launched.
  if (action) action();
}

// The missile may end during any wait, so its handle is checked again after each one.
Sequence Gun::SteerMissile(ObjectRef missile, ObjectRef target, Vec3 point) {
  co_await WaitSeconds(0.2f);
  if (!missile) {
    co_await WaitSeconds(0.3f);
    co_return;
  }
  // Stops the climb, so that the launch push does not bend the flight towards the target.
  if (auto* body = missile->GetBehaviour<Rigidbody>()) body->SetVelocity({0, 0, 0});
  co_await WaitSeconds(0.1f);
  SceneObject* m = missile.get();
  if (!m) co_return;
  Vec3 aim = target ? target->position() : point;
  if (auto* body = m->GetBehaviour<Rigidbody>()) {
    // The impulse is the whole offset to the aim point, not a unit direction, so a missile with
    // twice the way to go leaves twice as fast.
    body->AddForceAtPosition(aim - m->position(), m->position(), ForceMode::Impulse);
    if (Torque) {
      SceneObject* at = spawnLocator.get();
      Vec3 axis = at ? at->up() : kUp;
      body->AddTorque(axis * world().random().Range(torqueMin, torqueMax));
    }
  }
  if (const Ammunition* k = Kind())
    if (k->shotgunBehavior) Pellets(*k);
  co_await WaitSeconds(0.3f);
}

// The modulus must match the table's length, here and in the major wobble.
void Gun::RandomizeRotation() {
  object().Rotate(kMinorSteps[rotationStep_]);
  rotationStep_ = (rotationStep_ + 1) % 6;
}

void Gun::Major_RandomizeRotation() {
  object().Rotate(kMajorSteps[rotationStep_]);
  rotationStep_ = (rotationStep_ + 1) % 6;
}

}  // namespace hc
