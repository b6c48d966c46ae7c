#include "enemies/mech_missile.h"

#include <cmath>

#include "core/hero_attackers.h"
#include "core/game_manager.h"
#include "enemies/game_tags.h"
#include "enemies/damageable.h"
#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene_object.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MechMissile);

namespace {

constexpr float kHomingPush = 200;    // × force
constexpr float kStraightPush = 500;
constexpr float kForceGrowth = 2;     // per second of homing
constexpr float kEndFxSeconds = 2;

constexpr const char* kBeMissileAttack = "BeBullectAttack";

bool Lists(const SceneObject& o, std::string_view operation) {
  for (const auto& b : o.behaviours())
    if (b->Operations().Has(operation)) return true;
  return false;
}

bool IsHeroSide(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p->CompareTag(Tags::Player)) return true;
  return false;
}

}  // namespace

void MechMissile::Awake() { world().Destroy(&object(), kLifetime); }

void MechMissile::Update() {
  if (ended_) return;
  auto* body = object().GetBehaviour<Rigidbody>();
  SceneObject* target = homingTarget.get();
  if (!target) {
    if (homingTarget) homingTarget = ObjectRef();
    if (body) body->AddForce(object().forward() * kStraightPush);
    return;
  }
  if (Distance(object().position(), target->position()) < kDropTargetWithin) {
    homingTarget = ObjectRef();
    return;
  }
  force += kForceGrowth * world().time().deltaTime;
  if (static_cast<long>(std::lround(force)) % 2 == 0) isRotating = false;
  if (body) body->SetVelocity({0, 0, 0});
  if (!isRotating) {
    isRotating = true;
    Tweens& tweens = world().Service<Tweens>();
    tweens.Kill(object().handle());
    Vec3 to = target->position() - object().position();
    if (glm::length(to) > 1e-4f) tweens.Rotate(object(), LookRotation(glm::normalize(to), kUp), kTurnSeconds);
  }
  if (body) body->AddForce(object().forward() * (kHomingPush * force));
}

void MechMissile::OnCollisionEnter(const Collision& c) {
  if (c.object) Strike(*c.object, false);
}

void MechMissile::OnTriggerEnter(Collider& other) { Strike(other.object(), true); }

void MechMissile::Strike(SceneObject& other, bool trigger) {
  if (ended_) return;
  // Launched from inside its own mech: that one is never struck; nor does another shot stop it.
  if (SceneObject* mech = owner.get(); mech && other.IsChildOf(mech)) return;
  if (other.CompareTag(Tags::Bullets)) return;
  // An enemy missile hurts the hero only by striking it (or the vehicle it drives), not by bursting on
  // a wall far away.
  if (!isPlayer) {
    if (IsHeroSide(other))
      if (GameManager* gm = GameManager::Instance()) {
        gm->HPChange(kHeroDamage);
        if (SceneObject* mech = owner.get()) HeroAttackers::Note(world(), *mech);
      }
    End();
  }
  if (!other.CompareTag(Tags::Player) && !other.CompareTag(Tags::Bullets) && !other.CompareTag(Tags::IS)) {
    if (bulletIndex == 2)
      if (SceneObject* fx = object().Find(kEndFx)) {
        fx->SetParent(nullptr, true);
        fx->SetActive(true);
        world().Destroy(fx, kEndFxSeconds);
      }
    log::Info("Player");
    log::Info("Player{}", other.name());
    End();
  }
  if (other.CompareTag(Tags::Enemy) || other.CompareTag(Tags::NPC) || other.CompareTag(Tags::Car)) {
    if (trigger && other.CompareTag(Tags::NPC)) {
      // Nothing in the game takes this message yet; sent only where something lists it, so a pedestrian
      // grazed by a missile does not report a misspelt message.
      if (Lists(other, kBeMissileAttack)) other.SendMessage(kBeMissileAttack, dimage);
    } else if (Lists(other, "BeAttack")) {
      // The car park's cars are scenery tagged as cars: struck, they take nothing.
      other.SendMessage(kBeAttack, dimage);
    }
    if (other.CompareTag(Tags::Enemy)) log::Info("Enempty");
    End();
  } else if (!trigger && other.CompareTag(Tags::BuildingCanDestory)) {
    log::Info("Building");
    // The city's buildings carry the tag and nothing that takes the blow: they stand.
    if (Lists(other, "BeAttack")) other.SendMessage(kBeAttack);
    End();
  }
}

void MechMissile::End() {
  if (ended_) return;
  ended_ = true;
  if (auto* body = object().GetBehaviour<Rigidbody>()) body->SetVelocity({0, 0, 0});
  world().Destroy(&object());
}

}  // namespace hc
