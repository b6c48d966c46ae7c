/*
 * Moves a thrown prop along a ballistic arc, one fixed step at a time, until it lands. Each step
 * works out the next position, looks for something to strike, then for something solid to land on,
 * and only then moves the object. struck_ and the prop's isAttacking flag limit a throw to one
 * blow. Land restores the prop for another pick-up and removes this component, leaving the object
 * in the scene.
 */
#include "city/thrown_prop.h"

#include "city/throwable_prop.h"
#include "enemies/damageable.h"
#include "enemies/game_tags.h"
#include "platform/behaviour_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene_object.h"
#include "platform/world.h"
#include "skills/rotation_between.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(ThrownProp);

namespace {

// A pole is long along its own up axis, a barrel along its forward one: each flies and lies along it.
Quat AlongFlight(PropType type, const Vec3& direction) {
  // A near-zero vector cannot be normalized, so it yields no rotation.
  if (glm::length(direction) < 1e-4f) return Quat(1, 0, 0, 0);
  const Vec3 d = glm::normalize(direction);
  // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
  // barrel uses kForward instead.
  return type == PropType::TankBarrel ? LookRotation(d, std::abs(d.y) > 0.99f ? kForward : kUp) : RotationBetween(kUp, d);
}

bool IsOrUnder(const SceneObject& o, const SceneObject* root) { return root && (&o == root || o.IsChildOf(root)); }

bool TakesBlows(const SceneObject& o) {
  return (o.CompareTag(Tags::Enemy) || o.CompareTag(Tags::Car)) && o.activeInHierarchy() && o.TakesMessage(kBeAttack);
}

// Half the thickness of what lies on the ground: a pole's or a barrel's.
constexpr float kLyingHalfThickness = 0.15f;

}  // namespace

void ThrownProp::Start() { landBy_ = world().time().time + kLongestFlight; }

ThrowableProp* ThrownProp::Prop() const { return object().GetBehaviour<ThrowableProp>(); }

SceneObject* ThrownProp::StruckAt(World& world, const Vec3& at, const SceneObject* thrower) {
  for (Collider* c : Physics::Of(world).OverlapSphere(at, kStrikeRadius)) {
    SceneObject& o = c->object();
    // Takes the first match in the overlap's order, not the nearest. The thrower's children are
    // passed over as well.
    if (!IsOrUnder(o, thrower) && TakesBlows(o)) return &o;
  }
  return nullptr;
}

void ThrownProp::FixedUpdate() {
  if (object().pendingDestroy()) return;
  ThrowableProp* prop = Prop();
  const float dt = world().time().deltaTime;
  Physics& physics = Physics::Of(world());
  const Vec3 g = physics.gravity();
  const Vec3 from = object().position();
  // Uses the velocity from before this step's gravity. Rising at 10 with gravity -10 and a step of
  // 0.1, the prop climbs 1 - 0.05 = 0.95, and its speed then becomes 9.
  const Vec3 to = from + velocity * dt + g * (0.5f * dt * dt);
  velocity += g * dt;
  SceneObject* by = thrower.get();

  QueryOptions options;
  options.triggers = QueryTriggers::Ignore;
  options.ignore = {by, &object()};
  const std::optional<RaycastHit> hit = physics.Linecast(from, to, options);
  // Only a throw strikes: a prop put down just drops.
  if (!struck_ && prop && prop->isAttacking) {
    // A target met on the swept line comes first; otherwise the sphere round the step's end
    // catches a near miss.
    SceneObject* target = hit && TakesBlows(*hit->object) ? hit->object : StruckAt(world(), to, by);
    if (target) {
      struck_ = true;
      target->SendMessage(kBeAttack, prop->idamage);
      // Must come before isAttacking is cleared, because Strike does nothing for a prop that is
      // not attacking.
      prop->Strike(*target);
      prop->isAttacking = false;
      // A prop flying at 20 goes on at 3. This step ends without moving it, so the fall starts
      // from the present position.
      velocity *= kKeptAfterStrike;
      return;
    }
  }
  // Things that take blows never serve as ground: after its strike the prop falls on through them.
  if (hit && !TakesBlows(*hit->object)) {
    Land(hit->point);
    return;
  }
  object().SetPosition(to);
  if (prop) object().SetRotation(AlongFlight(prop->articlesType, velocity));
  if (world().time().time >= landBy_) {
    // Time is up in mid-air: look up to 50 below for ground, and failing that lie down right here.
    const std::optional<RaycastHit> ground = physics.Raycast(to, -kUp, 50, options);
    Land(ground ? ground->point : to);
  }
}

void ThrownProp::Land(const Vec3& ground) {
  ThrowableProp* prop = Prop();
  const Vec3 along{velocity.x, 0, velocity.z};
  object().SetPosition(ground + kUp * kLyingHalfThickness);
  if (prop) {
    // Only the level part of the flight counts, so the prop lies flat. After a straight drop there
    // is none, and the object's forward axis stands in.
    object().SetRotation(AlongFlight(prop->articlesType, glm::length(along) > 1e-3f ? along : object().forward()));
    prop->isAttacking = false;
    prop->bePick = false;
  }
  for (Collider* c : object().GetBehavioursInChildren<Collider>(true)) c->SetEnabled(true);
  world().Destroy(this);
}

}  // namespace hc
