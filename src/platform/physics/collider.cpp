/*
 * Ties each collider to its world's physics: enabling hands it over, disabling takes it out and
 * destruction drops what is parked for it. While it is in use, proxy_ links it to the physics
 * side, and the queries here read from that link, each with its own answer when it is null. The
 * shape() overrides turn the authored fields into one common description, still unscaled.
 */
#include "platform/physics/collider.h"

#include "platform/behaviour_registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/world.h"

namespace hc {

void Collider::OnEnable() { Physics::Of(world()).impl_->AddCollider(this); }

void Collider::OnDisable() {
  // A world without a Physics service has nothing to take the collider out of.
  if (auto* p = world().FindService<Physics>()) p->impl_->RemoveCollider(this);
}

void Collider::OnDestroy() {
  if (auto* p = world().FindService<Physics>()) p->impl_->DropParked(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (proxy_) return proxy_->attached;
  // Disabled bodies are passed over, so an enabled one further up can still be found.
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* rb = o->GetBehaviour<Rigidbody>(); rb && rb->enabled()) return rb;
  return nullptr;
}

bool Collider::movedByCode() const { return proxy_ && proxy_->moving; }

void Collider::Edited() {
  if (!proxy_) return;  // not in use: it is taken whole when it is
  if (auto* p = world().FindService<Physics>()) p->impl_->MarkEdited(*proxy_);
}

void Collider::GetBounds(Vec3& mn, Vec3& mx) const {
  if (!proxy_ || !proxy_->shape) {
    mn = mx = object().position();
    return;
  }
  Vec3 pos;
  Quat rot;
  ColliderShape s = shape();
  rot = object().rotation();
  // The offset is scaled before it is rotated: center (1, 0, 0) under scale 2 lies two units along
  // the object's own x.
  pos = object().position() + rot * (s.center * object().lossyScale());
  btVector3 a, b;
  proxy_->shape->getAabb(ToBt(pos, rot), a, b);
  mn = FromBt(a);
  mx = FromBt(b);
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  // A negative size gives the same box: -2 becomes a half extent of 1.
  s.halfExtents = glm::abs(size) * 0.5f;
  return s;
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.axis = static_cast<int>(direction);
  return s;
}

HC_REGISTER_BEHAVIOUR(BoxCollider);
HC_REGISTER_BEHAVIOUR(SphereCollider);
HC_REGISTER_BEHAVIOUR(CapsuleCollider);

}  // namespace hc
