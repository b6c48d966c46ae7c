/*
 * Reads and writes axis locks as content, and passes velocities, forces and sleep requests on to
 * the Bullet body in record_. Velocity and force calls first check for a record, push the
 * component's current fields to the body, act, then wake it. Without a record those calls do
 * nothing, and queries answer zero or the object's own pose. Forces are also dropped while the
 * body is kinematic.
 */
#include "platform/physics/rigidbody.h"

#include "platform/behaviour_registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/world.h"

namespace hc {

namespace {
struct ConstraintName {
  const char* name;
  uint8_t bits;
};
// Shared by reading and writing; None and the combined names are accepted on reading but skipped
// on writing.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
}  // namespace

// Names are OR-ed together, so order and repeats don't matter: FreezePositionX with FreezeRotation
// gives 1 | 56 = 57, and an empty list gives 0. Fail does not return, so out is written only after
// the checks.
void ReadContent(const Json& j, RigidbodyConstraints& out, ReadContext& ctx) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v > RigidbodyConstraints::FreezeAll) ctx.Fail("constraint bits must be within 0..63");
    out.bits = uint8_t(v);
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a list of constraint names such as [\"FreezeRotation\"]");
  uint8_t bits = 0;
  for (const auto& e : j) {
    bool known = false;
    if (e.is_string()) {
      for (const auto& n : kConstraintNames)
        if (e.get<std::string>() == n.name) {
          bits |= n.bits;
          known = true;
        }
    }
    if (!known) ctx.Fail("unknown constraint " + e.dump());
  }
  out.bits = bits;
}

// Clearing the lowest set bit leaves 0 for single-axis entries only: 8 & 7 is 0, but 56 & 55 is
// 48.
Json WriteContent(const RigidbodyConstraints& c) {
  Json a = Json::array();
  for (const auto& n : kConstraintNames) {
    // Single-axis names only, so the list reads back to the same bits.
    if (n.bits && (n.bits & (n.bits - 1)) == 0 && (c.bits & n.bits)) a.push_back(n.name);
  }
  return a;
}

void Rigidbody::OnEnable() { Physics::Of(world()).impl_->AddBody(this); }

void Rigidbody::OnDisable() {
  if (auto* p = world().FindService<Physics>()) p->impl_->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
  if (auto* p = world().FindService<Physics>()) p->impl_->DropParked(*this);
}

// Returns from the calling method when there is no record, and declares b for the rest of it, so
// use it once, at the top. Settings go in before b is used because the callers rely on its factors
// and mass.
#define HC_BODY_OR(ret)                                 \
  if (!record_) return ret;                             \
  Physics::Of(world()).impl_->ApplySettings(*record_);  \
  btRigidBody& b = *record_->body

Vec3 Rigidbody::velocity() const {
  if (!record_) return Vec3(0);
  return FromBt(record_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
  HC_BODY_OR();
  // A frozen axis has factor 0 and takes no velocity: (3, 5, 0) with factor (1, 0, 1) becomes (3,
  // 0, 0).
  b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
  // Bullet does not integrate a sleeping body, so without this the new velocity would have no
  // effect.
  b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  if (!record_) return Vec3(0);
  return FromBt(record_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  HC_BODY_OR();
  b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
  b.activate(true);
}

Vec3 Rigidbody::position() const {
  if (!record_) return object().position();
  return FromBt(record_->body->getWorldTransform().getOrigin());
}

Quat Rigidbody::rotation() const {
  if (!record_) return object().rotation();
  return FromBt(record_->body->getWorldTransform().getRotation());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  HC_BODY_OR();
  if (isKinematic) return;
  // Bullet divides by mass, so the mass-independent modes multiply by it first: a VelocityChange
  // of 3 at mass 4 is an impulse of 12, which adds 3. The floor keeps the factor positive for zero
  // mass.
  float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * m)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(force * m)); break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
  AddForce(object().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
  HC_BODY_OR();
  if (isKinematic) return;
  float m = std::max(mass, 1e-4f);
  // Bullet wants the offset from the centre of mass in world axes, not the point itself.
  btVector3 rel = ToBt(point) - b.getWorldTransform().getOrigin();
  switch (mode) {
    case ForceMode::Force: b.applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: b.applyForce(ToBt(force * m), rel); break;
    case ForceMode::Impulse: b.applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(ToBt(force * m), rel); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  HC_BODY_OR();
  if (isKinematic) return;
  float dt = world().time().fixedDeltaTime;
  switch (mode) {
    case ForceMode::Force: b.applyTorque(ToBt(torque)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(torque)); break;
    // These two ignore the body's inertia: they change the spin directly.
    case ForceMode::Acceleration:
      // Takes effect at once, so it suits one call per fixed step: 10 with a step of 0.02 adds 0.2
      // radians per second.
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque * dt) * b.getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque) * b.getAngularFactor());
      break;
  }
  b.activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) { object().SetPosition(p); }
void Rigidbody::MoveRotation(const Quat& q) { object().SetRotation(q); }

bool Rigidbody::IsSleeping() const { return record_ && !isKinematic && !record_->body->isActive(); }

void Rigidbody::WakeUp() {
  if (record_) record_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (record_ && !isKinematic) {
    // Velocities are cleared first so the body does not resume its old motion when woken.
    record_->body->setLinearVelocity(btVector3(0, 0, 0));
    record_->body->setAngularVelocity(btVector3(0, 0, 0));
    record_->body->setActivationState(ISLAND_SLEEPING);
  }
}

HC_REGISTER_BEHAVIOUR(Rigidbody);

}  // namespace hc
