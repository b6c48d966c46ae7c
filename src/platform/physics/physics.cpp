#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/guarded.h"
#include "platform/log.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/ray_shapes.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace hc {

namespace {
// Rays and sweeps of "unlimited" length stop here; the city is far smaller.
constexpr float kMaxQueryDistance = 100000.0f;
// A new solid contact needs the shapes this close; an existing one lasts while they stay within the
// second distance, so resting bodies do not flicker between exit and enter.
constexpr float kTouchEnter = 0.001f;
constexpr float kTouchStay = 0.02f;
constexpr float kTriggerStay = 0.01f;
const unsigned kRayFlags = 0;  // Bullet's default sub-simplex ray cast: the fastest here

// Pairs are keyed by registration order, which the scene fixes (slots are reused across worlds).
uint64_t PairKey(const Collider* a, const Collider* b) {
  uint64_t x = PhysicsImpl::SerialOf(a), y = PhysicsImpl::SerialOf(b);
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }


// Calls `f` on every behaviour of the collider's object and of its body's object, while each is active.
template <class F>
void ForEachReceiver(Collider& self, Rigidbody* body, const char* what, F&& f) {
  SceneObject* targets[2] = {&self.object(), body ? &body->object() : nullptr};
  if (targets[1] == targets[0]) targets[1] = nullptr;
  ObjectRef refs[2] = {targets[0]->handle(), targets[1] ? targets[1]->handle() : ObjectRef()};
  for (ObjectRef& ref : refs) {
    SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    // Handles, as a receiver may add or destroy behaviours; a few fit on the stack.
    constexpr size_t kInline = 16;
    Handle<Behaviour> inlineList[kInline];
    std::vector<Handle<Behaviour>> heapList;
    size_t count = o->behaviours().size();
    Handle<Behaviour>* list = inlineList;
    if (count > kInline) {
      heapList.resize(count);
      list = heapList.data();
    }
    for (size_t i = 0; i < count; ++i) list[i] = o->behaviours()[i]->handle();
    for (size_t i = 0; i < count; ++i) {
      Behaviour* b = list[i].get();
      if (!b || !ref || !ref->activeInHierarchy()) continue;
      Guarded(b, what, [&] { f(*b); });
    }
  }
}
}  // namespace

btCollisionShape* MakeShape(const ColliderShape& s, const Vec3& scale) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 he = glm::max(s.halfExtents * glm::abs(scale), Vec3(0.001f));
      auto* box = new btBoxShape(ToBt(he));
      float smallest = std::min({he.x, he.y, he.z});
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      float r = s.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      return new btSphereShape(std::max(r, 0.001f));
    }
    case ColliderShape::Kind::Capsule: {
      int a = std::clamp(s.axis, 0, 2);
      int o1 = (a + 1) % 3, o2 = (a + 2) % 3;
      float r = std::max(s.radius * MaxAbs(scale[o1], scale[o2]), 0.001f);
      float h = s.height * std::fabs(scale[a]);
      float cyl = std::max(h - 2 * r, 0.0f);
      if (a == 0) return new btCapsuleShapeX(r, cyl);
      if (a == 2) return new btCapsuleShapeZ(r, cyl);
      return new btCapsuleShape(r, cyl);
    }
  }
  return new btSphereShape(0.5f);
}

float DampingFor(float drag, float dt) {
  // The game's drag takes v × 1 / (1 + drag × dt) each step; Bullet damps by (1 - d)^dt.
  if (drag <= 0 || dt <= 0) return 0;
  float perStep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// --- filters ---

bool CollisionDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  return btCollisionDispatcher::needsCollision(a, b) && impl_->ShouldCollide(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return impl->ShouldCollide(static_cast<const btCollisionObject*>(a->m_clientObject),
                             static_cast<const btCollisionObject*>(b->m_clientObject));
}

bool QueryFilter::Broad(const btBroadphaseProxy* p) const {
  if ((uint32_t(p->m_collisionFilterGroup) & mask) == 0) return false;
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (o->getUserIndex() == kStandalone) {
    auto* px = static_cast<const PhysicsProxy*>(o->getUserPointer());
    if (!triggers && px->trigger) return false;
    if (ignoreBody && px->attached == ignoreBody) return false;
    if (reportsWith && !impl->ReportablePair(*reportsWith->collider, *px->collider)) return false;
  } else if (o->getUserIndex() == kBody) {
    auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (ignoreBody && r->rb == ignoreBody) return false;
    if (reportsWith && reportsWith->attached == r->rb) return false;
  } else {
    return false;
  }
  return true;
}

bool QueryFilter::Accept(const Collider* c) const {
  if (!c) return false;
  if (!(mask & LayerBit(c->object().layer()))) return false;
  if (!triggers && c->isTrigger) return false;
  for (const SceneObject* o : ignore)
    if (o && c->object().IsChildOf(o)) return false;
  if (skip && std::find(skip->begin(), skip->end(), c) != skip->end()) return false;
  return true;
}

// --- impl ---

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
  pairFilter.impl = this;
  dyn.getPairCache()->setOverlapFilterCallback(&pairFilter);
  dyn.setGravity(gravity);
  dyn.setForceUpdateAllAabbs(false);  // static colliders are updated when they move
}

PhysicsImpl::~PhysicsImpl() {
  for (auto& p : proxies) {
    if (p->object) dyn.removeCollisionObject(p->object.get());
    if (p->collider) p->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) dyn.removeRigidBody(b->body.get());
    b->rb->record_ = nullptr;
  }
}

bool PhysicsImpl::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  auto info = [](const btCollisionObject* o, bool& dynamic, bool& trigger, int& layer) {
    dynamic = trigger = false;
    layer = 0;
    if (o->getUserIndex() == kStandalone) {
      auto* p = static_cast<const PhysicsProxy*>(o->getUserPointer());
      trigger = p->trigger;
      layer = p->layer;
      return true;
    }
    if (o->getUserIndex() == kBody) {
      auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
      dynamic = !r->isKinematic;
      layer = r->rb->object().layer();
      return true;
    }
    return false;
  };
  bool da, ta, db, tb;
  int la, lb;
  if (!info(a, da, ta, la) || !info(b, db, tb, lb)) return false;
  if (ta || tb) return false;  // triggers are found by their own overlap pass
  if (!da && !db) return false;
  return LayersCollide(la, lb);
}

Rigidbody* PhysicsImpl::FindBody(const Collider& c) const {
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (const auto& b : o->behaviours())
      if (auto* rb = dynamic_cast<Rigidbody*>(b.get()); rb && rb->record_) return rb;
  return nullptr;
}

Rigidbody* PhysicsImpl::AttachedBody(const Collider* c) const {
  return c && c->proxy_ ? c->proxy_->attached : nullptr;
}

Collider* PhysicsImpl::ColliderAt(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kStandalone) return static_cast<const PhysicsProxy*>(o->getUserPointer())->collider;
  if (o->getUserIndex() == kBody) {
    auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (childIndex >= 0 && size_t(childIndex) < r->members.size()) return r->members[childIndex]->collider;
    if (r->members.size() == 1) return r->members[0]->collider;
  }
  return nullptr;
}

void PhysicsImpl::FrameOf(const PhysicsProxy& p, Vec3& pos, Quat& rot) const {
  const SceneObject& o = p.collider->object();
  rot = o.rotation();
  pos = o.position() + rot * (p.applied.center * o.lossyScale());
}

uint32_t PhysicsImpl::GroupOf(const BodyRecord& r) const {
  uint32_t g = LayerBit(r.rb->object().layer());
  for (auto* m : r.members) g |= LayerBit(m->collider->object().layer());
  return g;
}

void PhysicsImpl::AddCollider(Collider* c) {
  if (c->proxy_) return;
  auto owned = std::make_unique<PhysicsProxy>();
  PhysicsProxy* p = owned.get();
  p->collider = c;
  p->handle = c->handle<Collider>();
  p->index = proxies.size();
  p->serial = nextSerial++;
  p->mover = dynamic_cast<CharacterController*>(c) != nullptr;
  proxies.push_back(std::move(owned));
  c->proxy_ = p;
  Reattach(*p, FindBody(*c));
  fresh.push_back(p->handle);
  Flush();
}

void PhysicsImpl::RemoveCollider(Collider* c) {
  PhysicsProxy* p = c->proxy_;
  if (!p) return;
  Rigidbody* body = p->attached;
  std::vector<PairState> ended;
  uint32_t serial = p->serial;
  auto involved = [serial](const std::pair<uint64_t, PairState>& e) {
    return uint32_t(e.first >> 32) == serial || uint32_t(e.first) == serial;
  };
  for (auto& e : pairs)
    if (involved(e)) ended.push_back(e.second);
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), involved), pairs.end());
  Detach(*p);
  size_t i = p->index;
  std::swap(proxies[i], proxies.back());
  proxies[i]->index = i;
  c->proxy_ = nullptr;
  proxies.pop_back();
  Flush();
  // The contacts end now: the other side hears of it while this collider still exists.
  Handle<Collider> self = c->handle<Collider>();
  for (PairState& s : ended) {
    Collider* other = s.a.get() == c ? s.b.get() : s.a.get();
    if (!other || !self) continue;
    if (s.trigger) {
      SendTrigger(*other, *c, 2);
      if (self && other) {
        ForEachReceiver(*c, body, "OnTriggerExit", [&](Behaviour& b) { b.OnTriggerExit(*other); });
      }
    } else {
      Collision forOther{c, &c->object(), body, VelocityOf(c) - VelocityOf(other), {}};
      SendCollision(*other, forOther, 2);
      if (self && other) {
        Collision forSelf{other, &other->object(), AttachedBody(other), VelocityOf(other) - VelocityOf(c), {}};
        ForEachReceiver(*c, body, "OnCollisionExit", [&](Behaviour& b) { b.OnCollisionExit(forSelf); });
      }
    }
  }
}

void PhysicsImpl::Detach(PhysicsProxy& p) {
  if (p.member) {
    auto& m = p.member->members;
    m.erase(std::remove(m.begin(), m.end(), &p), m.end());
    p.member->compoundDirty = true;
    p.member = nullptr;
  }
  if (p.object) {
    dyn.removeCollisionObject(p.object.get());
    p.object.reset();
  }
  if (p.shape) retiredShapes.push_back(std::move(p.shape));
  p.attached = nullptr;
  p.placed = false;
}

void PhysicsImpl::Reattach(PhysicsProxy& p, Rigidbody* rb) {
  Detach(p);
  Collider& c = *p.collider;
  SceneObject& o = c.object();
  p.applied = c.shape();
  p.scale = o.lossyScale();
  p.trigger = c.isTrigger;
  p.layer = o.layer();
  p.version = o.transformVersion();
  p.attached = rb;
  p.shape.reset(MakeShape(p.applied, p.scale));
  Vec3 pos;
  Quat rot;
  FrameOf(p, pos, rot);
  p.pos = pos;
  p.rot = rot;
  if (rb && !p.trigger) {
    p.member = rb->record_;
    p.member->members.push_back(&p);
    p.member->compoundDirty = true;
    return;
  }
  p.object = std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.get());
  p.object->setUserPointer(&p);
  p.object->setUserIndex(kStandalone);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object->setCollisionFlags(flags);
  p.object->setWorldTransform(ToBt(pos, rot));
  dyn.addCollisionObject(p.object.get(), int(LayerBit(p.layer)), -1);
  ExtendBounds(p.object.get());
  p.placed = true;
  SetResting(p, !CanMove(p));
}

void PhysicsImpl::SetResting(PhysicsProxy& p, bool resting) {
  // A collider that stays where it was placed rests, as Bullet keeps its static bodies: the world then
  // stops refreshing its box every step, the broadphase moves it to its tree of fixed proxies (which
  // rays and the pair search walk apart from the moving ones), and a body asleep on it is left alone.
  // Whatever code moves or edits after its first sync (fields set right after adding it do not count)
  // stays awake, so bodies keep colliding with it as before.
  if (p.object) p.object->forceActivationState(resting ? ISLAND_SLEEPING : ACTIVE_TAG);
}

void PhysicsImpl::SyncProxy(PhysicsProxy& p) {
  Collider& c = *p.collider;
  SceneObject& o = c.object();
  uint64_t v = o.transformVersion();
  ColliderShape s = c.shape();
  int layer = o.layer();
  bool moved = v != p.version;
  if (!moved && s == p.applied && c.isTrigger == p.trigger && layer == p.layer) return;
  if (moved || c.isTrigger != p.trigger) {
    Rigidbody* rb = FindBody(c);
    bool wantMember = rb && !c.isTrigger;
    bool isMember = p.member != nullptr;
    if (rb != p.attached || wantMember != isMember || c.isTrigger != p.trigger) {
      bool wasPlaced = p.placed;
      Vec3 oldPos = p.pos;
      Reattach(p, rb);
      if (wasPlaced && !rb && glm::length(p.pos - oldPos) > 1e-6f) p.moving = true;
      if (p.settled) SetResting(p, false);
      return;
    }
  }
  if (p.settled) SetResting(p, false);
  Vec3 scale = o.lossyScale();
  if (!(s == p.applied) || glm::length(scale - p.scale) > 1e-6f) {
    p.applied = s;
    p.scale = scale;
    if (p.shape) retiredShapes.push_back(std::move(p.shape));
    p.shape.reset(MakeShape(s, scale));
    if (p.member) {
      p.member->compoundDirty = true;
    } else if (p.object) {
      dyn.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(p.object->getBroadphaseHandle(),
                                                                          &dispatcher);
      p.object->setCollisionShape(p.shape.get());
      dyn.updateSingleAabb(p.object.get());
      ExtendBounds(p.object.get());
    }
  }
  p.applied = s;
  if (layer != p.layer) {
    p.layer = layer;
    if (p.object && p.object->getBroadphaseHandle()) p.object->getBroadphaseHandle()->m_collisionFilterGroup = int(LayerBit(layer));
    if (p.member && p.member->body->getBroadphaseHandle())
      p.member->body->getBroadphaseHandle()->m_collisionFilterGroup = int(GroupOf(*p.member));
  }
  Vec3 pos;
  Quat rot;
  FrameOf(p, pos, rot);
  if (p.member) {
    const SceneObject& bo = p.member->rb->object();
    Quat inv = glm::inverse(bo.rotation());
    Vec3 lp = inv * (pos - bo.position());
    Quat lr = inv * rot;
    if (glm::length(lp - p.pos) > 1e-5f || AngleBetween(lr, p.rot) > 0.01f) p.member->compoundDirty = true;
  } else if (p.object) {
    if (glm::length(pos - p.pos) > 1e-6f || AngleBetween(rot, p.rot) > 1e-4f) {
      if (!p.attached) p.moving = true;
      p.pos = pos;
      p.rot = rot;
      p.object->setWorldTransform(ToBt(pos, rot));
      dyn.updateSingleAabb(p.object.get());
      ExtendBounds(p.object.get());
    }
  }
  p.version = v;
}

void PhysicsImpl::SyncBody(BodyRecord& r) {
  ApplySettings(r);
  SceneObject& o = r.rb->object();
  if (o.transformVersion() == r.version) return;
  r.version = o.transformVersion();
  btTransform t = ToBt(o.position(), o.rotation());
  const btTransform& cur = r.body->getWorldTransform();
  if ((cur.getOrigin() - t.getOrigin()).length2() < 1e-12 && cur.getRotation().angleShortestPath(t.getRotation()) < 1e-5)
    return;
  r.body->setWorldTransform(t);
  if (!r.isKinematic) {
    r.body->setInterpolationWorldTransform(t);
    r.body->activate(true);
  }
  if (r.inWorld) {
    dyn.updateSingleAabb(r.body.get());
    ExtendBounds(r.body.get());
  }
}

void PhysicsImpl::EnsureSynced() {
  if (syncNeeded) {
    SyncAll();
    return;
  }
  if (fresh.empty()) return;
  for (auto& h : fresh)
    if (Collider* c = h.get(); c && c->proxy_) SyncProxy(*c->proxy_);
  Flush();
}

void PhysicsImpl::RecomputeBounds() {
  boundsMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  boundsMax = -boundsMin;
  const btCollisionObjectArray& all = dyn.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) ExtendBounds(all[i]);
}

void PhysicsImpl::ExtendBounds(const btCollisionObject* o) {
  if (const btBroadphaseProxy* h = o->getBroadphaseHandle()) {
    boundsMin.setMin(h->m_aabbMin);
    boundsMax.setMax(h->m_aabbMax);
  }
}

float PhysicsImpl::ClipToWorld(const Vec3& from, const Vec3& dir, float len) const {
  if (boundsMin.x() > boundsMax.x()) return 0;  // nothing to hit
  float tExit = len;
  for (int i = 0; i < 3; ++i) {
    float lo = float(boundsMin[i]) - 1, hi = float(boundsMax[i]) + 1;
    if (std::fabs(dir[i]) < 1e-9f) {
      if (from[i] < lo || from[i] > hi) return 0;
      continue;
    }
    float t0 = (lo - from[i]) / dir[i], t1 = (hi - from[i]) / dir[i];
    tExit = std::min(tExit, std::max(t0, t1));
  }
  return std::max(std::min(tExit, len), 0.0f);
}

void PhysicsImpl::SyncAll() {
  syncNeeded = false;
  fresh.clear();
  for (auto& b : bodies) SyncBody(*b);
  // A sync may re-attach colliders, which changes the registry; walk it by index.
  for (size_t i = 0; i < proxies.size(); ++i) SyncProxy(*proxies[i]);
  for (auto& p : proxies) p->settled = true;
  Flush();
  RecomputeBounds();
}

void PhysicsImpl::SyncMoved(Collider& c) {
  if (!c.proxy_) return;
  if (c.proxy_->member) SyncBody(*c.proxy_->member);
  SyncProxy(*c.proxy_);
  Flush();
}

void PhysicsImpl::Flush() {
  for (auto& b : bodies)
    if (b->compoundDirty) RebuildCompound(*b);
  retiredShapes.clear();
}

void PhysicsImpl::RebuildCompound(BodyRecord& r) {
  r.compoundDirty = false;
  if (r.inWorld && r.body->getBroadphaseHandle())
    dyn.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(r.body->getBroadphaseHandle(), &dispatcher);
  auto cmp = std::make_unique<btCompoundShape>(r.members.size() > 8, int(r.members.size()));
  const SceneObject& bo = r.rb->object();
  Quat inv = glm::inverse(bo.rotation());
  Vec3 bp = bo.position();
  for (size_t i = 0; i < r.members.size(); ++i) {
    PhysicsProxy* p = r.members[i];
    Vec3 pos;
    Quat rot;
    FrameOf(*p, pos, rot);
    p->pos = inv * (pos - bp);
    p->rot = inv * rot;
    p->version = p->collider->object().transformVersion();
    cmp->addChildShape(ToBt(p->pos, p->rot), p->shape.get());
  }
  r.compound = std::move(cmp);
  // A body of one centred collider uses that shape itself: Bullet sweeps only convex bodies for
  // continuous collision, and a bullet or a ball must not tunnel through thin walls.
  bool single = r.members.size() == 1 && glm::length(r.members[0]->pos) < 1e-6f &&
                AngleBetween(r.members[0]->rot, kIdentityQuat) < 1e-3f;
  r.body->setCollisionShape(single ? r.members[0]->shape.get() : static_cast<btCollisionShape*>(r.compound.get()));
  UpdateMass(r);
  btVector3 mn, mx;
  r.body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 ext = mx - mn;
  float smallest = r.members.empty() ? 0.0f : float(std::min({ext.x(), ext.y(), ext.z()}));
  if (smallest > 0) {
    r.body->setCcdMotionThreshold(smallest * 0.5f);
    r.body->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  if (r.inWorld) {
    if (auto* h = r.body->getBroadphaseHandle()) h->m_collisionFilterGroup = int(GroupOf(r));
    dyn.updateSingleAabb(r.body.get());
    ExtendBounds(r.body.get());
  }
}

void PhysicsImpl::UpdateMass(BodyRecord& r) {
  Rigidbody& rb = *r.rb;
  if (rb.isKinematic) {
    r.body->setMassProps(0, btVector3(0, 0, 0));
    r.body->setCollisionFlags((r.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    float m = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!r.members.empty()) r.body->getCollisionShape()->calculateLocalInertia(m, inertia);
    if (inertia.length2() <= 0) inertia.setValue(0.1f * m, 0.1f * m, 0.1f * m);
    r.body->setMassProps(m, inertia);
    r.body->setCollisionFlags(r.body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                               btCollisionObject::CF_KINEMATIC_OBJECT));
  }
  r.body->updateInertiaTensor();
  r.mass = rb.mass;
  // setMassProps recomputes the gravity force from the acceleration: keep the switch.
  r.body->setGravity(rb.useGravity && !rb.isKinematic ? gravity : btVector3(0, 0, 0));
}

void PhysicsImpl::ApplySettings(BodyRecord& r, bool force) {
  Rigidbody& rb = *r.rb;
  float dt = world.time().fixedDeltaTime;
  bool kinematicChanged = force || rb.isKinematic != r.isKinematic;
  if (kinematicChanged && r.inWorld) {
    dyn.removeRigidBody(r.body.get());
    r.inWorld = false;
  }
  r.isKinematic = rb.isKinematic;
  if (kinematicChanged || rb.mass != r.mass) UpdateMass(r);
  if (force || rb.drag != r.drag || rb.angularDrag != r.angularDrag || dt != r.dampingDt) {
    r.body->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    r.drag = rb.drag;
    r.angularDrag = rb.angularDrag;
    r.dampingDt = dt;
  }
  if (force || kinematicChanged || rb.useGravity != r.useGravity) {
    r.useGravity = rb.useGravity;
    r.body->setGravity(rb.useGravity && !rb.isKinematic ? gravity : btVector3(0, 0, 0));
    r.body->activate(true);
  }
  if (force || rb.constraints.bits != r.constraints) {
    uint8_t c = rb.constraints.bits;
    r.constraints = c;
    using C = RigidbodyConstraints;
    r.body->setLinearFactor(btVector3(c & C::FreezePositionX ? 0 : 1, c & C::FreezePositionY ? 0 : 1,
                                      c & C::FreezePositionZ ? 0 : 1));
    r.body->setAngularFactor(btVector3(c & C::FreezeRotationX ? 0 : 1, c & C::FreezeRotationY ? 0 : 1,
                                       c & C::FreezeRotationZ ? 0 : 1));
    // Frozen axes stop at once.
    r.body->setLinearVelocity(r.body->getLinearVelocity() * r.body->getLinearFactor());
    r.body->setAngularVelocity(r.body->getAngularVelocity() * r.body->getAngularFactor());
  }
  if (!r.inWorld) {
    dyn.addRigidBody(r.body.get(), int(GroupOf(r)), -1);
    ExtendBounds(r.body.get());
    r.inWorld = true;
    if (r.isKinematic) r.body->forceActivationState(DISABLE_DEACTIVATION);
    else r.body->forceActivationState(ACTIVE_TAG);
    r.body->setGravity(rb.useGravity && !rb.isKinematic ? gravity : btVector3(0, 0, 0));
  }
}

void PhysicsImpl::AddBody(Rigidbody* rb) {
  if (rb->record_) return;
  auto owned = std::make_unique<BodyRecord>();
  BodyRecord* r = owned.get();
  r->rb = rb;
  r->index = bodies.size();
  r->compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, r->compound.get());
  r->body = std::make_unique<btRigidBody>(info);
  r->body->setFlags(r->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r->body->setUserPointer(r);
  r->body->setUserIndex(kBody);
  r->body->setWorldTransform(ToBt(rb->object().position(), rb->object().rotation()));
  r->body->setInterpolationWorldTransform(r->body->getWorldTransform());
  r->version = rb->object().transformVersion();
  bodies.push_back(std::move(owned));
  rb->record_ = r;
  // Colliders below the body (without a nearer body) join it.
  for (Collider* c : rb->object().GetBehavioursInChildren<Collider>()) {
    if (!c->proxy_) continue;
    Rigidbody* want = FindBody(*c);
    if (want != c->proxy_->attached) Reattach(*c->proxy_, want);
  }
  RebuildCompound(*r);
  ApplySettings(*r, true);
  Flush();
}

void PhysicsImpl::RemoveBody(Rigidbody* rb) {
  BodyRecord* r = rb->record_;
  if (!r) return;
  if (r->inWorld) dyn.removeRigidBody(r->body.get());
  r->inWorld = false;
  rb->record_ = nullptr;
  for (size_t i = 0; i < proxies.size(); ++i) {
    PhysicsProxy& p = *proxies[i];
    if (p.attached == rb || p.member == r) Reattach(p, FindBody(*p.collider));
  }
  size_t i = r->index;
  std::swap(bodies[i], bodies.back());
  bodies[i]->index = i;
  bodies.pop_back();
  Flush();
}

// --- stepping ---

Vec3 PhysicsImpl::VelocityOf(const Collider* c) const {
  Rigidbody* rb = AttachedBody(c);
  return rb && rb->record_ ? rb->record_->preStepVelocity : Vec3(0);
}

void PhysicsImpl::Step(float dt) {
  SyncAll();
  for (auto& b : bodies) b->preStepVelocity = FromBt(b->body->getLinearVelocity());
  dyn.stepSimulation(dt, 0, dt);
  WriteBack();
  SyncAll();  // triggers and other colliders carried by the bodies
  Report();
  syncNeeded = true;
}

void PhysicsImpl::WriteBack() {
  for (auto& b : bodies) {
    if (b->isKinematic || !b->body->isActive()) continue;
    const btTransform& t = b->body->getWorldTransform();
    SceneObject& o = b->rb->object();
    o.SetPositionAndRotation(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
    b->version = o.transformVersion();
    for (PhysicsProxy* m : b->members) m->version = m->collider->object().transformVersion();
  }
}

bool PhysicsImpl::ReportablePair(const Collider& a, const Collider& b) const {
  const PhysicsProxy* pa = a.proxy_;
  const PhysicsProxy* pb = b.proxy_;
  if (!pa || !pb || &a == &b) return false;
  if (pa->attached && pa->attached == pb->attached) return false;
  const SceneObject& oa = a.object();
  const SceneObject& ob = b.object();
  if (oa.IsChildOf(&ob) || ob.IsChildOf(&oa)) return false;
  if (!CanMove(*pa) && !CanMove(*pb)) return false;
  return LayersCollide(oa.layer(), ob.layer());
}

void PhysicsImpl::Overlaps(btCollisionObject& probe, const QueryFilter& f, std::vector<Overlap>& out) {
  struct Cb : btCollisionWorld::ContactResultCallback {
    PhysicsImpl* impl;
    const QueryFilter* f;
    btCollisionObject* probe;
    std::vector<Overlap>* out;
    bool needsCollision(btBroadphaseProxy* p) const override {
      return p->m_clientObject != probe && f->Broad(p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      bool probeIsA = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probeIsA ? w1 : w0;
      int index = probeIsA ? i1 : i0;
      if (index < 0) index = other->m_index;
      Collider* c = impl->ColliderAt(other->getCollisionObject(), index);
      if (!f->Accept(c)) return 0;
      // The normal on B points from B towards A.
      Vec3 n = FromBt(cp.m_normalWorldOnB);
      out->push_back({c, probeIsA ? n : -n, float(cp.getDistance())});
      return 0;
    }
  } cb;
  cb.impl = this;
  cb.f = &f;
  cb.probe = &probe;
  cb.out = &out;
  dyn.contactTest(&probe, cb);
}

void PhysicsImpl::Touching(const btConvexShape& shape, const btTransform& pose, float reach, const QueryFilter& f,
                           std::vector<Overlap>& out) {
  struct Cb : btBroadphaseAabbCallback {
    const QueryFilter* f;
    btVector3 mn, mx;
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* p) override {
      // The tree's boxes are padded; the proxy's own box is exact.
      if (!TestAabbAgainstAabb2(mn, mx, p->m_aabbMin, p->m_aabbMax)) return true;
      if (f->Broad(p)) found.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
      return true;
    }
  } cb;
  cb.f = &f;
  cb.found.swap(touchFound);
  cb.found.clear();
  btVector3 mn, mx;
  shape.getAabb(pose, mn, mx);
  btVector3 pad(reach, reach, reach);
  cb.mn = mn - pad;
  cb.mx = mx + pad;
  broadphase.aabbTest(cb.mn, cb.mx, cb);
  auto test = [&](const btCollisionShape* other, const btTransform& t, Collider* c) {
    if (!other->isConvex() || !f.Accept(c)) return;
    auto* convex = static_cast<const btConvexShape*>(other);
    btGjkEpaSolver2::sResults r;
    // GJK measures between the shapes' cores; their margins (a sphere's radius, a box's rounding) are
    // taken off here.
    bool apart = btGjkEpaSolver2::Distance(&shape, pose, convex, t, btVector3(1, 0, 0), r);
    float d = apart ? float(r.distance - shape.getMargin() - convex->getMargin()) : -1.0f;
    if (d > reach) return;
    out.push_back({c, apart ? FromBt(r.normal) : Vec3(0, 1, 0), d});
  };
  for (const btCollisionObject* o : cb.found) {
    if (o->getUserIndex() == kStandalone) {
      test(o->getCollisionShape(), o->getWorldTransform(), static_cast<const PhysicsProxy*>(o->getUserPointer())->collider);
    } else if (o->getUserIndex() == kBody) {
      auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
      const btCollisionShape* sh = o->getCollisionShape();
      if (sh->isCompound()) {
        auto* cmp = static_cast<const btCompoundShape*>(sh);
        for (int i = 0; i < cmp->getNumChildShapes() && size_t(i) < r->members.size(); ++i)
          test(cmp->getChildShape(i), o->getWorldTransform() * cmp->getChildTransform(i), r->members[i]->collider);
      } else if (!r->members.empty()) {
        test(sh, o->getWorldTransform(), r->members[0]->collider);
      }
    }
  }
  touchFound.swap(cb.found);
}

const PairState* PhysicsImpl::FindPair(uint64_t key) const {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                             [](const std::pair<uint64_t, PairState>& e, uint64_t k) { return e.first < k; });
  return it != pairs.end() && it->first == key ? &it->second : nullptr;
}

void PhysicsImpl::Report() {
  using Current = ReportEntry;
  // The step's lists keep their room from step to step; they are taken out of the service while the
  // reports go out, so a receiver that steps or queries the world finds its own.
  std::vector<Current> cur;
  cur.swap(reportEntries);
  cur.clear();
  // Solid contacts.
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    Current* entry = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderAt(m->getBody0(), pt.m_index0);
      Collider* c1 = ColliderAt(m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      uint64_t key = PairKey(c0, c1);
      float limit = FindPair(key) ? kTouchStay : kTouchEnter;
      if (pt.getDistance() > limit) continue;
      bool c0First = SerialOf(c0) < SerialOf(c1);
      if (!entry || entry->key != key) {
        cur.push_back({key, c0First ? c0 : c1, c0First ? c1 : c0, false, {}});
        entry = &cur.back();
      }
      Vec3 nB = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
      Vec3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      entry->points.push_back({point, c0First ? nB : -nB, float(pt.getDistance()), entry->a, entry->b});
    }
  }
  // Trigger overlaps.
  std::vector<Overlap> found;
  found.swap(reportFound);
  for (size_t i = 0; i < proxies.size(); ++i) {
    PhysicsProxy& p = *proxies[i];
    if (!p.trigger || !p.object || !p.shape->isConvex()) continue;
    found.clear();
    QueryFilter f;
    f.reportsWith = &p;
    f.impl = this;
    Touching(*static_cast<const btConvexShape*>(p.shape.get()), p.object->getWorldTransform(), kTriggerStay, f, found);
    for (const Overlap& o : found) {
      if (!ReportablePair(*p.collider, *o.collider)) continue;
      uint64_t key = PairKey(p.collider, o.collider);
      float limit = FindPair(key) ? kTriggerStay : 0.0f;
      if (o.separation > limit) continue;
      bool selfFirst = p.serial < SerialOf(o.collider);
      cur.push_back({key, selfFirst ? p.collider : o.collider, selfFirst ? o.collider : p.collider, true, {}});
    }
  }
  // One entry per pair (a pair of triggers is found from both sides; compound pairs come in pieces).
  std::stable_sort(cur.begin(), cur.end(), [](const Current& x, const Current& y) { return x.key < y.key; });
  size_t w = 0;
  for (size_t r = 0; r < cur.size(); ++r) {
    if (w > 0 && cur[w - 1].key == cur[r].key) {
      Current& into = cur[w - 1];
      into.trigger = into.trigger || cur[r].trigger;
      into.points.insert(into.points.end(), cur[r].points.begin(), cur[r].points.end());
      continue;
    }
    if (w != r) cur[w] = std::move(cur[r]);
    ++w;
  }
  cur.resize(w);

  found.clear();
  reportFound.swap(found);
  using Event = ReportEvent;
  std::vector<Event> events;
  events.swap(reportEvents);
  events.clear();
  events.reserve(cur.size() + 8);
  std::vector<std::pair<uint64_t, PairState>> next;
  next.swap(sparePairs);
  next.clear();
  next.reserve(cur.size());
  size_t old = 0;
  for (Current& c : cur) {
    while (old < pairs.size() && pairs[old].first < c.key) {
      events.push_back({2, pairs[old].first, pairs[old].second, {}});
      ++old;
    }
    PairState st{c.a->handle<Collider>(), c.b->handle<Collider>(), c.trigger};
    if (old < pairs.size() && pairs[old].first == c.key) {
      if (pairs[old].second.trigger == c.trigger) {
        events.push_back({1, c.key, st, std::move(c.points)});
      } else {
        events.push_back({2, c.key, pairs[old].second, {}});
        events.push_back({0, c.key, st, std::move(c.points)});
      }
      ++old;
    } else {
      events.push_back({0, c.key, st, std::move(c.points)});
    }
    next.push_back({c.key, st});
  }
  for (; old < pairs.size(); ++old) events.push_back({2, pairs[old].first, pairs[old].second, {}});
  pairs.swap(next);
  next.clear();
  sparePairs.swap(next);

  for (Event& e : events) {
    Collider* a = e.state.a.get();
    Collider* b = e.state.b.get();
    if (!a || !b) continue;
    if (e.phase != 2) {
      // A receiver may have ended this contact already (it disabled or destroyed one side).
      const PairState* now = FindPair(e.key);
      if (!now || now->trigger != e.state.trigger) continue;
    }
    if (e.state.trigger) {
      SendTrigger(*a, *b, e.phase);
      if (e.state.a && e.state.b) SendTrigger(*b, *a, e.phase);
    } else {
      Vec3 rel = VelocityOf(b) - VelocityOf(a);
      Collision forA{b, &b->object(), AttachedBody(b), rel, e.points};
      SendCollision(*a, forA, e.phase);
      if (!e.state.a || !e.state.b) continue;
      Collision forB{a, &a->object(), AttachedBody(a), -rel, {}};
      forB.contacts.reserve(e.points.size());
      for (const ContactPoint& cp : e.points) forB.contacts.push_back({cp.point, -cp.normal, cp.separation, b, a});
      SendCollision(*b, forB, e.phase);
    }
  }
  events.clear();
  reportEvents.swap(events);
  cur.clear();
  reportEntries.swap(cur);
}

void PhysicsImpl::SendTrigger(Collider& self, Collider& other, int phase) {
  Handle<Collider> otherHandle = other.handle<Collider>();
  static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
  ForEachReceiver(self, AttachedBody(&self), names[phase], [&](Behaviour& b) {
    if (!otherHandle) return;
    if (phase == 0) b.OnTriggerEnter(other);
    else if (phase == 1) b.OnTriggerStay(other);
    else b.OnTriggerExit(other);
  });
}

void PhysicsImpl::SendCollision(Collider& self, const Collision& c, int phase) {
  static const char* names[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  Handle<Collider> otherHandle = c.collider ? c.collider->handle<Collider>() : Handle<Collider>();
  ForEachReceiver(self, AttachedBody(&self), names[phase], [&](Behaviour& b) {
    if (!otherHandle) return;
    if (phase == 0) b.OnCollisionEnter(c);
    else if (phase == 1) b.OnCollisionStay(c);
    else b.OnCollisionExit(c);
  });
}

// --- queries ---

bool gBulletRayTests = false;

bool RayPrimitives(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& cb) {
  const btCollisionShape* shape = obj->getCollisionShape();
  const btTransform& pose = obj->getWorldTransform();
  btScalar fraction;
  btVector3 normal;
  if (IsRayPrimitive(shape)) {
    if (RayPrimitive(shape, pose, from, to, cb.m_closestHitFraction, fraction, normal)) {
      btCollisionWorld::LocalRayResult r(obj, nullptr, normal, fraction);
      cb.addSingleResult(r, true);
    }
    return true;
  }
  if (!shape->isCompound()) return false;
  auto* cmp = static_cast<const btCompoundShape*>(shape);
  int n = cmp->getNumChildShapes();
  for (int i = 0; i < n; ++i)
    if (!IsRayPrimitive(cmp->getChildShape(i))) return false;
  // Every child is offered in turn, as Bullet's compound ray test does: the callback filters each one
  // (a child may be on a layer the query leaves out) and keeps the nearest.
  for (int i = 0; i < n; ++i) {
    if (!RayPrimitive(cmp->getChildShape(i), pose * cmp->getChildTransform(i), from, to, cb.m_closestHitFraction,
                      fraction, normal))
      continue;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = i;
    btCollisionWorld::LocalRayResult r(obj, &info, normal, fraction);
    cb.addSingleResult(r, true);
  }
  return true;
}

// Offers every collider the ray from `a` to `b` may hit to `cb`, through the exact narrow phase the
// closest cast uses (RayPrimitives, Bullet's test for other shapes), so both agree on what a ray hits
// and where; `passBy(enter)` leaves out a box the ray enters at that fraction (the closest cast passes by
// everything beyond its nearest hit so far).
template <class Callback, class PassBy>
void PhysicsImpl::WalkRay(const btVector3 a, const btVector3 b, const QueryFilter& f, Callback& cb,
                          PassBy&& passBy) {
  btVector3 delta = b - a;
  float inv[3];
  bool flat[3];
  for (int i = 0; i < 3; ++i) {
    flat[i] = std::fabs(float(delta[i])) < 1e-12f;
    inv[i] = flat[i] ? 0.0f : 1.0f / float(delta[i]);
  }
  auto enterBox = [&](const btVector3& lo, const btVector3& hi, float& enter) {
    enter = 0;
    float leave = 1;
    for (int i = 0; i < 3; ++i) {
      float o = float(a[i]);
      if (flat[i]) {
        if (o < float(lo[i]) || o > float(hi[i])) return false;
        continue;
      }
      float t0 = (float(lo[i]) - o) * inv[i], t1 = (float(hi[i]) - o) * inv[i];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    return true;
  };
  btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
  std::vector<std::pair<float, const btDbvtNode*>>& stack = rayStack;
  for (const btDbvt& tree : broadphase.m_sets) {
    float enter;
    if (!tree.m_root || !enterBox(tree.m_root->volume.Mins(), tree.m_root->volume.Maxs(), enter)) continue;
    stack.clear();
    stack.push_back({enter, tree.m_root});
    while (!stack.empty()) {
      auto [nodeEnter, node] = stack.back();
      stack.pop_back();
      if (passBy(nodeEnter)) continue;
      if (node->isinternal()) {
        float e0, e1;
        bool in0 = enterBox(node->childs[0]->volume.Mins(), node->childs[0]->volume.Maxs(), e0);
        bool in1 = enterBox(node->childs[1]->volume.Mins(), node->childs[1]->volume.Maxs(), e1);
        // The nearer child goes on top.
        if (in0 && in1 && e0 < e1) {
          stack.push_back({e1, node->childs[1]});
          stack.push_back({e0, node->childs[0]});
        } else {
          if (in0) stack.push_back({e0, node->childs[0]});
          if (in1) stack.push_back({e1, node->childs[1]});
        }
        continue;
      }
      // The tree's boxes are padded; the proxy's own box is exact.
      auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      if (!f.Broad(proxy) || !enterBox(proxy->m_aabbMin, proxy->m_aabbMax, enter) || passBy(enter)) continue;
      auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!gBulletRayTests && RayPrimitives(obj, a, b, cb)) continue;
      btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(obj), obj->getCollisionShape(),
                                      obj->getWorldTransform(), cb);
    }
  }
}

std::optional<RaycastHit> PhysicsImpl::RayClosest(const Vec3& from, const Vec3& dir, float dist,
                                                  const QueryFilter& f) {
  struct Cb : btCollisionWorld::RayResultCallback {
    const PhysicsImpl* impl;
    const QueryFilter* f;
    Collider* best = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* p) const override { return f->Broad(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // the ray starts inside it
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = impl->ColliderAt(r.m_collisionObject, child);
      if (!f->Accept(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.impl = this;
  cb.f = &f;
  Vec3 d = glm::normalize(dir);
  if (!(dist > 0) || !std::isfinite(d.x)) return std::nullopt;
  float len = std::min(dist, kMaxQueryDistance);
  float clipped = ClipToWorld(from, d, len);
  if (clipped <= 0) return std::nullopt;
  btVector3 a = ToBt(from), b = ToBt(from + d * clipped);
  cb.m_flags = kRayFlags;
  // The broadphase trees are walked nearer child first, and a box the ray enters beyond the nearest hit
  // so far is passed by with all it holds, so a ray in a street of buildings tests only the first few.
  // Resting colliders settle in one tree, moving ones in the other; the second walk starts with the
  // first one's hit. Nothing here allocates once the stack has grown to the trees' depth.
  WalkRay(a, b, f, cb, [&cb](float enter) { return cb.best && enter > cb.m_closestHitFraction; });
  if (!cb.best) return std::nullopt;
  RaycastHit h;
  h.distance = float(cb.m_closestHitFraction) * clipped;
  h.point = from + d * h.distance;
  h.normal = glm::normalize(FromBt(cb.normal));
  h.collider = cb.best;
  h.object = &cb.best->object();
  h.rigidbody = AttachedBody(cb.best);
  return h;
}

std::vector<RaycastHit> PhysicsImpl::RayAll(const Vec3& from, const Vec3& dir, float dist, const QueryFilter& f) {
  struct Cb : btCollisionWorld::RayResultCallback {
    const PhysicsImpl* impl;
    const QueryFilter* f;
    std::vector<std::pair<float, std::pair<Collider*, btVector3>>> hits;
    bool needsCollision(btBroadphaseProxy* p) const override { return f->Broad(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = impl->ColliderAt(r.m_collisionObject, child);
      if (!f->Accept(c)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      hits.push_back({float(r.m_hitFraction), {c, n}});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;
    }
  } cb;
  cb.impl = this;
  cb.f = &f;
  std::vector<RaycastHit> out;
  Vec3 d = glm::normalize(dir);
  if (!(dist > 0) || !std::isfinite(d.x)) return out;
  float len = ClipToWorld(from, d, std::min(dist, kMaxQueryDistance));
  if (len <= 0) return out;
  cb.m_flags = kRayFlags;
  WalkRay(ToBt(from), ToBt(from + d * len), f, cb, [](float) { return false; });
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return SerialOf(x.second.first) < SerialOf(y.second.first);
  });
  for (auto& [frac, ch] : cb.hits) {
    RaycastHit h;
    h.distance = frac * len;
    h.point = from + d * h.distance;
    h.normal = glm::normalize(FromBt(ch.second));
    h.collider = ch.first;
    h.object = &ch.first->object();
    h.rigidbody = AttachedBody(ch.first);
    out.push_back(h);
  }
  return out;
}

std::optional<RaycastHit> PhysicsImpl::Sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to,
                                             const QueryFilter& f) {
  struct Cb : btCollisionWorld::ConvexResultCallback {
    const PhysicsImpl* impl;
    const QueryFilter* f;
    Collider* best = nullptr;
    btVector3 normal, point;
    bool needsCollision(btBroadphaseProxy* p) const override { return f->Broad(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = impl->ColliderAt(r.m_hitCollisionObject, child);
      if (!f->Accept(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      best = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      point = r.m_hitPointLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.impl = this;
  cb.f = &f;
  btTransform a = ToBt(from, kIdentityQuat), b = ToBt(to, kIdentityQuat);
  dyn.convexSweepTest(&shape, a, b, cb, 0);
  if (!cb.best) return std::nullopt;
  RaycastHit h;
  h.distance = float(cb.m_closestHitFraction) * glm::length(to - from);
  h.point = FromBt(cb.point);
  h.normal = glm::length(FromBt(cb.normal)) > 0 ? glm::normalize(FromBt(cb.normal)) : Vec3(0, 1, 0);
  h.collider = cb.best;
  h.object = &cb.best->object();
  h.rigidbody = AttachedBody(cb.best);
  return h;
}

// --- Physics ---

Physics::Physics(World& world) : impl_(std::make_unique<PhysicsImpl>(world)) {}
Physics::~Physics() = default;

Vec3 Physics::gravity() const { return FromBt(impl_->gravity); }

void Physics::SetGravity(const Vec3& g) {
  impl_->gravity = ToBt(g);
  impl_->dyn.setGravity(impl_->gravity);
  for (auto& b : impl_->bodies) {
    b->body->setGravity(b->useGravity && !b->isKinematic ? impl_->gravity : btVector3(0, 0, 0));
    b->body->activate(true);
  }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Warning("IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
    return;
  }
  if (ignore) {
    impl_->ignoredLayers[a] |= 1u << b;
    impl_->ignoredLayers[b] |= 1u << a;
  } else {
    impl_->ignoredLayers[a] &= ~(1u << b);
    impl_->ignoredLayers[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const {
  return !impl_->LayersCollide(a, b);
}

namespace {
QueryFilter FilterOf(const QueryOptions& o) {
  QueryFilter f;
  f.mask = o.layerMask;
  f.triggers = o.triggers == QueryTriggers::Collide;
  f.ignore = o.ignore;
  return f;
}
QueryOptions OptionsOf(LayerMask mask, QueryTriggers triggers) { return QueryOptions{mask, triggers, {}}; }
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           const QueryOptions& options) {
  impl_->EnsureSynced();
  return impl_->RayClosest(origin, direction, maxDistance, FilterOf(options));
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask mask, QueryTriggers triggers) {
  return Raycast(origin, direction, maxDistance, OptionsOf(mask, triggers));
}

std::optional<RaycastHit> Physics::RaycastIgnoring(const SceneObject& ignore, const Vec3& origin,
                                                   const Vec3& direction, float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
  return Raycast(origin, direction, maxDistance, QueryOptions{mask, triggers, {&ignore}});
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, const QueryOptions& options) {
  float len = glm::length(to - from);
  if (!(len > 0)) return std::nullopt;
  return Raycast(from, (to - from) / len, len, options);
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, LayerMask mask, QueryTriggers triggers) {
  return Linecast(from, to, OptionsOf(mask, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            const QueryOptions& options) {
  impl_->EnsureSynced();
  return impl_->RayAll(origin, direction, maxDistance, FilterOf(options));
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggers triggers) {
  return RaycastAll(origin, direction, maxDistance, OptionsOf(mask, triggers));
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, const QueryOptions& options) {
  impl_->EnsureSynced();
  float len = std::min(maxDistance, kMaxQueryDistance);
  Vec3 d = glm::normalize(direction);
  if (!(len > 0) || !(radius > 0) || !std::isfinite(d.x)) return std::nullopt;
  btSphereShape sphere(radius);
  QueryFilter f = FilterOf(options);
  // Colliders the sphere already overlaps at the start are left out, as a cast from inside a car's own
  // bumper must not see the car.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(origin, kIdentityQuat));
  std::vector<PhysicsImpl::Overlap> start;
  impl_->Overlaps(probe, f, start);
  std::vector<const Collider*> skip;
  for (auto& o : start)
    if (o.separation < 0) skip.push_back(o.collider);
  f.skip = &skip;
  return impl_->Sweep(sphere, origin, origin + d * len, f);
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return SphereCast(origin, radius, direction, maxDistance, OptionsOf(mask, triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, const QueryOptions& options) {
  impl_->EnsureSynced();
  std::vector<Collider*> out;
  if (!(radius > 0)) return out;
  btSphereShape sphere(radius);
  QueryFilter f = FilterOf(options);
  std::vector<PhysicsImpl::Overlap> found;
  impl_->Touching(sphere, ToBt(center, kIdentityQuat), 0, f, found);
  std::vector<std::pair<float, Collider*>> near;
  for (auto& o : found) {
    if (o.separation > 0) continue;
    Vec3 mn, mx;
    o.collider->GetBounds(mn, mx);
    near.push_back({glm::length((mn + mx) * 0.5f - center), o.collider});
  }
  std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) {
    if (x.second == y.second) return false;
    if (x.first != y.first) return x.first < y.first;
    return PhysicsImpl::SerialOf(x.second) < PhysicsImpl::SerialOf(y.second);
  });
  for (auto& [d, c] : near)
    if (out.empty() || out.back() != c) out.push_back(c);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
  return OverlapSphere(center, radius, OptionsOf(mask, triggers));
}

void Physics::SyncTransforms() { impl_->SyncAll(); }

size_t Physics::colliderCount() const { return impl_->proxies.size(); }
size_t Physics::bodyCount() const { return impl_->bodies.size(); }

void Physics::BeginFrame() { impl_->syncNeeded = true; }

void Physics::FixedStep(float dt) { impl_->Step(dt); }

}  // namespace hc
