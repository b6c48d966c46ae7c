#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include <typeinfo>

#include "platform/log.h"
#include "platform/physics/bullet_memory.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/physics_settings.h"

// Registration of colliders and bodies with Bullet, and keeping Bullet's copies in step with the scene.
namespace hc {

namespace {
float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
}  // namespace

// Returns a new shape that the caller owns. The scale is baked in, but the centre is left out: it
// goes into the pose that FrameOf computes. Sizes are kept at 0.001 or more, so a zero scale still
// gives a usable shape.
btCollisionShape* MakeShape(const ColliderShape& s, const Vec3& scale) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 he = glm::max(s.halfExtents * glm::abs(scale), Vec3(0.001f));
      auto* box = new btBoxShape(ToBt(he));
      float smallest = std::min({he.x, he.y, he.z});
      // The margin shrinks with thin boxes: a smallest half extent of 0.1 gives 0.02, while 0.5
      // would give 0.1 and is capped at 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.2f));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2,
      // 1) becomes 1.
      float r = s.radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
      return new btSphereShape(std::max(r, 0.001f));
    }
    case ColliderShape::Kind::Capsule: {
      int a = std::clamp(s.axis, 0, 2);
      // The two axes across the capsule scale its radius, the axis along it scales the height. For
      // Y (1) the two are Z (2) and X (0).
      int o1 = (a + 1) % 3, o2 = (a + 2) % 3;
      float r = std::max(s.radius * MaxAbs(scale[o1], scale[o2]), 0.001f);
      float h = s.height * std::fabs(scale[a]);
      // Bullet wants the length between the cap centres, while `height` is end to end: height 2
      // with radius 0.5 gives 1. A capsule shorter than its two caps gets 0 and acts as a sphere.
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
  // With drag 1 and dt 0.02 a step keeps 1 / 1.02 = 0.980 of the speed; raised to the 50 steps of
  // a second that is 0.372, so Bullet gets 0.628. The result holds for this dt only, which is why
  // ApplySettings also compares the step length.
  float perStep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// --- collider fields ---

ColliderFields::Kind ColliderFields::KindOf(const Collider& c) {
  // The exact kind only: a kind derived from these may build its shape otherwise.
  const std::type_info& t = typeid(c);
  if (t == typeid(BoxCollider)) return Kind::Box;
  if (t == typeid(SphereCollider)) return Kind::Sphere;
  if (t == typeid(CapsuleCollider)) return Kind::Capsule;
  if (t == typeid(CharacterController)) return Kind::Mover;
  return Kind::Other;
}

// Copies what decides the shape of this kind, so FieldsChanged can compare without building a
// ColliderShape. The casts are unchecked: `kind` must already be set from the collider's exact
// type. A new field that affects a shape belongs both here and in FieldsChanged, or an edit to it
// alone goes unnoticed.
void ColliderFields::Take(const Collider& c) {
  isTrigger = c.isTrigger;
  center = c.center;
  switch (kind) {
    case Kind::Box: size = static_cast<const BoxCollider&>(c).size; break;
    case Kind::Sphere: radius = static_cast<const SphereCollider&>(c).radius; break;
    case Kind::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      radius = k.radius;
      height = k.height;
      direction = k.direction;
      break;
    }
    case Kind::Mover: {
      const auto& k = static_cast<const CharacterController&>(c);
      radius = k.radius;
      height = k.height;
      break;
    }
    case Kind::Other: break;
  }
}

namespace {
// Kept apart from the walk below: only collider kinds without a field list build their shape.
[[gnu::noinline]] bool ShapeChanged(const Collider& c, const PhysicsProxy& p) { return !(c.shape() == p.applied); }

// Called for every collider at every sync: inlined into the walk.
[[gnu::always_inline]] inline bool FieldsChanged(const PhysicsProxy& p, const FieldWatch& w) {
  // `w` must be the watch at the index of `p`; the proxy itself is needed only for kinds without a
  // field list, whose shape is compared with `applied`.
  const Collider& c = *w.collider;
  const ColliderFields& f = w.fields;
  // Exact comparisons, as the shapes are compared: a NaN field keeps counting as changed.
  if (c.isTrigger != f.isTrigger || c.center != f.center) return true;
  switch (f.kind) {
    case ColliderFields::Kind::Box: return static_cast<const BoxCollider&>(c).size != f.size;
    case ColliderFields::Kind::Sphere: return static_cast<const SphereCollider&>(c).radius != f.radius;
    case ColliderFields::Kind::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      return k.radius != f.radius || k.height != f.height || k.direction != f.direction;
    }
    case ColliderFields::Kind::Mover: {
      const auto& k = static_cast<const CharacterController&>(c);
      return k.radius != f.radius || k.height != f.height;
    }
    case ColliderFields::Kind::Other: return ShapeChanged(c, p);
  }
  return true;
}
}  // namespace

// --- filters ---

bool CollisionDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // The pair filter is asked when the broadphase forms a pair. Asking again here makes a changed
  // layer rule or trigger switch count for pairs that already exist.
  return btCollisionDispatcher::needsCollision(a, b) && impl_->ShouldCollide(a, b);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return impl->ShouldCollide(static_cast<const btCollisionObject*>(a->m_clientObject),
                             static_cast<const btCollisionObject*>(b->m_clientObject));
}


// --- impl ---

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
  pairFilter.impl = this;
  // With a callback set, Bullet's pair cache asks it instead of comparing groups and masks, so
  // ShouldCollide alone decides which pairs form.
  dyn.getPairCache()->setOverlapFilterCallback(&pairFilter);
  dyn.setGravity(gravity);
  // With this off, Bullet's step refreshes the boxes of active objects only, so code here that
  // moves an object or swaps its shape calls updateSingleAabb itself.
  dyn.setForceUpdateAllAabbs(false);  // static colliders are updated when they move
}

// Clears the back pointers as well, because colliders and bodies may outlive the registry and
// would otherwise keep pointers to freed records.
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
      // A body without solid colliders (a shot with only its trigger) has nothing to touch with.
      if (r->members.empty()) return false;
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

// Finds the nearest registered body on the collider's object or above it. Having a `record_` is
// what counts, so a body becomes visible here when AddBody sets it and disappears when RemoveBody
// clears it.
Rigidbody* PhysicsImpl::FindBody(const Collider& c) const {
  if (bodyObjects.empty()) return nullptr;
  for (const SceneObject* o = &c.object(); o; o = o->parent()) {
    // Only objects known to hold a body are searched: most moved colliders (walking agents) have none.
    if (!bodyObjects.count(o)) continue;
    for (const auto& b : o->behaviours())
      if (auto* rb = dynamic_cast<Rigidbody*>(b.get()); rb && rb->record_) return rb;
  }
  return nullptr;
}

Rigidbody* PhysicsImpl::AttachedBody(const Collider* c) const {
  return c && c->proxy_ ? c->proxy_->attached : nullptr;
}

// Turns a Bullet hit back into a collider. A child index equals an index into `members`, because
// RebuildCompound adds the children in that order. A body that uses its single collider's shape
// directly has no child index, so its only member is the answer.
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

// World pose of the shape's middle. It reads the centre from `applied`, not from the live field,
// so `applied` must be up to date first. Centre (0, 1, 0) on an unrotated object at (5, 0, 0) with
// scale 2 gives (5, 2, 0).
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

bool PhysicsImpl::Parks(const Behaviour& b) const {
  // What is being destroyed will not come back; only a behaviour switched off keeps its record.
  return !world.tearingDown() && !b.object().pendingDestroy();
}

// Hands back the record parked when this collider was last switched off, or null. The slot is
// emptied either way, so a stale record is destroyed here.
std::unique_ptr<PhysicsProxy> PhysicsImpl::UnparkProxy(Collider& c) {
  const uint32_t slot = c.slotIndex();
  if (slot >= parkedProxies.size() || !parkedProxies[slot]) return nullptr;
  std::unique_ptr<PhysicsProxy> p = std::move(parkedProxies[slot]);
  if (!(p->handle == c.handle<Collider>())) return nullptr;  // left by a collider since destroyed
  // A fresh record that keeps only the Bullet parts for reuse.
  PhysicsProxy kept;
  kept.spareObject = std::move(p->spareObject);
  kept.spareShape = std::move(p->spareShape);
  // Reattach compares these two with the current fields to tell whether the spare shape still
  // fits, so they have to survive along with it.
  kept.applied = p->applied;
  kept.scale = p->scale;
  *p = std::move(kept);
  return p;
}

std::unique_ptr<BodyRecord> PhysicsImpl::UnparkBody(Rigidbody& rb) {
  const uint32_t slot = rb.slotIndex();
  if (slot >= parkedBodies.size() || !parkedBodies[slot]) return nullptr;
  std::unique_ptr<BodyRecord> r = std::move(parkedBodies[slot]);
  // A slot can pass to another body, so the handle must match; a record left by a different one is
  // destroyed on return.
  if (!(r->handle == rb.handle<Rigidbody>())) return nullptr;
  // Back to what a new body starts with: settings unapplied, no motion, no shape of its own yet.
  r->members.clear();
  r->attachedProxies.clear();
  r->version = ~0ull;
  r->inWorld = false;
  r->compoundDirty = true;
  r->mass = r->drag = r->angularDrag = r->dampingDt = -1;
  r->useGravity = r->isKinematic = false;
  r->constraints = 0xFF;
  r->preStepVelocity = Vec3(0);
  while (r->compound->getNumChildShapes() > 0) r->compound->removeChildShapeByIndex(r->compound->getNumChildShapes() - 1);
  btRigidBody& b = *r->body;
  // The body may still point at the shape of a single member from its last use. Its own compound
  // replaces that pointer, as the member's shape belongs to the collider's record and can go away
  // separately.
  b.setCollisionShape(r->compound.get());
  b.clearForces();
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  b.setHitFraction(1);
  b.setDeactivationTime(0);
  // RebuildCompound sets the sweep values only when the body has some extent, so a body that comes
  // back without colliders would keep the old ones.
  b.setCcdMotionThreshold(0);
  b.setCcdSweptSphereRadius(0);
  return r;
}

void PhysicsImpl::DropParked(const Collider& c) {
  const uint32_t slot = c.slotIndex();
  if (slot < parkedProxies.size() && parkedProxies[slot] && parkedProxies[slot]->handle == c.handle<Collider>())
    parkedProxies[slot].reset();
}

void PhysicsImpl::DropParked(const Rigidbody& rb) {
  const uint32_t slot = rb.slotIndex();
  if (slot < parkedBodies.size() && parkedBodies[slot] && parkedBodies[slot]->handle == rb.handle<Rigidbody>())
    parkedBodies[slot].reset();
}

void PhysicsImpl::AddCollider(Collider* c) {
  if (c->proxy_) return;
  std::unique_ptr<PhysicsProxy> owned = UnparkProxy(*c);
  if (!owned) owned = std::make_unique<PhysicsProxy>();
  PhysicsProxy* p = owned.get();
  p->collider = c;
  p->handle = c->handle<Collider>();
  p->index = proxies.size();
  p->serial = nextSerial++;
  p->mover = dynamic_cast<CharacterController*>(c) != nullptr;
  proxies.push_back(std::move(owned));
  FieldWatch& w = watches.emplace_back();
  w.collider = c;
  w.fields.kind = ColliderFields::KindOf(*c);
  p->editQueued = false;
  if (w.fields.kind == ColliderFields::Kind::Other) unlisted.push_back(p->handle);
  young.emplace_back(p->handle, syncPass);
  triggerFlags.push_back(0);
  c->proxy_ = p;
  c->object().AddColliderWatcher();
  Reattach(*p, FindBody(*c));
  fresh.push_back(p->handle);
  Flush();
}

void PhysicsImpl::RemoveCollider(Collider* c) {
  PhysicsProxy* p = c->proxy_;
  if (!p) return;
  Rigidbody* body = p->attached;
  std::vector<PairState> ended;
  if (!endedLists.empty()) {
    ended = std::move(endedLists.back());
    endedLists.pop_back();
  }
  uint32_t serial = p->serial;
  auto involved = [serial](const std::pair<uint64_t, PairState>& e) {
    return uint32_t(e.first >> 32) == serial || uint32_t(e.first) == serial;
  };
  for (auto& e : pairs)
    if (involved(e)) ended.push_back(e.second);
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), involved), pairs.end());
  const bool shrinks = OnBoundsEdge(p->member ? p->member->body.get() : p->object.get());
  Detach(*p);
  DropInterest(*p);
  if (watches[p->index].fields.kind == ColliderFields::Kind::Other)
    unlisted.erase(std::remove(unlisted.begin(), unlisted.end(), p->handle), unlisted.end());
  size_t i = p->index;
  std::swap(proxies[i], proxies.back());
  proxies[i]->index = i;
  std::swap(watches[i], watches.back());
  watches.pop_back();
  std::swap(triggerFlags[i], triggerFlags.back());
  triggerFlags.pop_back();
  c->proxy_ = nullptr;
  c->object().RemoveColliderWatcher();
  if (Parks(*c)) {
    const uint32_t slot = c->slotIndex();
    if (parkedProxies.size() <= slot) parkedProxies.resize(slot + 1);
    parkedProxies[slot] = std::move(proxies.back());
  }
  proxies.pop_back();
  if (shrinks) boundsStale = true;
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
  ended.clear();
  endedLists.push_back(std::move(ended));
}

void PhysicsImpl::Detach(PhysicsProxy& p) {
  if (p.member) {
    auto& m = p.member->members;
    m.erase(std::remove(m.begin(), m.end(), &p), m.end());
    MarkDirty(*p.member);
    p.member = nullptr;
  }
  if (p.object) {
    dyn.removeCollisionObject(p.object.get());
    p.spareObject = std::move(p.object);
    NoteSleepingMover(p);
  }
  if (p.shape) {
    // A compound may hold it until the next flush; a spare lives longer than that anyway.
    if (p.spareShape) retiredShapes.push_back(std::move(p.spareShape));
    p.spareShape = std::move(p.shape);
  }
  if (p.carrier) {
    auto& a = p.carrier->attachedProxies;
    a.erase(std::remove(a.begin(), a.end(), &p), a.end());
    p.carrier = nullptr;
  }
  p.attached = nullptr;
  p.placed = false;
}

void PhysicsImpl::Reattach(PhysicsProxy& p, Rigidbody* rb) {
  Detach(p);
  Collider& c = *p.collider;
  SceneObject& o = c.object();
  const ColliderShape want = c.shape();
  const Vec3 scale = o.lossyScale();
  if (p.spareShape && want == p.applied && glm::length(scale - p.scale) <= 1e-6f) {
    p.shape = std::move(p.spareShape);
  } else {
    if (p.spareShape) retiredShapes.push_back(std::move(p.spareShape));
    p.shape.reset(MakeShape(want, scale));
  }
  p.applied = want;
  p.scale = scale;
  p.trigger = c.isTrigger;
  watches[p.index].fields.Take(c);
  triggerFlags[p.index] = p.trigger;
  p.layer = o.layer();
  p.version = o.transformVersion();
  p.attached = rb;
  if (rb) {
    p.carrier = rb->record_;
    p.carrier->attachedProxies.push_back(&p);
  }
  Vec3 pos;
  Quat rot;
  FrameOf(p, pos, rot);
  p.pos = pos;
  p.rot = rot;
  NoteInterest(p);
  if (rb && !p.trigger) {
    p.member = rb->record_;
    p.member->members.push_back(&p);
    MarkDirty(*p.member);
    return;
  }
  if (p.spareObject) {
    p.object = std::move(p.spareObject);
    p.object->setInterpolationWorldTransform(btTransform::getIdentity());
    p.object->setDeactivationTime(0);
  } else {
    p.object = std::make_unique<btCollisionObject>();
  }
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
  // The world's passes over its objects leave the resting ones out.
  if (p.object) {
    p.object->forceActivationState(resting ? ISLAND_SLEEPING : ACTIVE_TAG);
    dyn.Restate(p.object.get());
  }
  NoteSleepingMover(p);
}

void PhysicsImpl::NoteSleepingMover(PhysicsProxy& p) {
  const bool is = p.object && p.trigger && CanMove(p) && p.object->getActivationState() == ISLAND_SLEEPING;
  if (is == p.sleepingMover) return;
  p.sleepingMover = is;
  if (is) ++sleepingMovers;
  else --sleepingMovers;
}

void PhysicsImpl::SyncProxy(PhysicsProxy& p) {
  Collider& c = *p.collider;
  SceneObject& o = c.object();
  uint64_t v = o.transformVersion();
  ColliderShape s = c.shape();
  watches[p.index].fields.Take(c);  // whatever happens below, `applied` ends up built from these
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
      NoteSleepingMover(p);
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
      MarkDirty(*p.member);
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
    if (glm::length(lp - p.pos) > 1e-5f || AngleBetween(lr, p.rot) > 0.01f) MarkDirty(*p.member);
  } else if (p.object) {
    if (glm::length(pos - p.pos) > 1e-6f || AngleBetween(rot, p.rot) > 1e-4f) {
      if (!p.attached) p.moving = true;
      NoteSleepingMover(p);
      p.pos = pos;
      p.rot = rot;
      p.object->setWorldTransform(ToBt(pos, rot));
      dyn.updateSingleAabb(p.object.get());
      ExtendBounds(p.object.get());
    }
  }
  p.version = v;
}

// Takes the object's pose over into Bullet. A new version alone is not enough: if the body is
// already there, within about 1e-6 units, it is neither moved nor woken.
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
  // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and its
  // world pose, so that gap is left in place. A dynamic body is teleported: both poses are set,
  // and it is woken to react to its new surroundings.
  if (!r.isKinematic) {
    r.body->setInterpolationWorldTransform(t);
    r.body->activate(true);
  }
  if (r.inWorld) {
    dyn.updateSingleAabb(r.body.get());
    ExtendBounds(r.body.get());
  }
}

// The first caller after BeginFrame pays for a full sync; until the flag is raised again, later
// callers recheck only the colliders in `fresh`. That list is not cleared here, because SyncAll
// still has to mark its entries as settled.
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
  // Starts inside out, with the minimum above the maximum; ClipToWorld takes that state as a world
  // with nothing in it.
  boundsMin = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  boundsMax = -boundsMin;
  const btCollisionObjectArray& all = dyn.getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) ExtendBounds(all[i]);
}

bool PhysicsImpl::OnBoundsEdge(const btCollisionObject* o) const {
  // One inside the bounds on every side leaves them as they are: each side is held by something else.
  const btBroadphaseProxy* h = o ? o->getBroadphaseHandle() : nullptr;
  if (!h) return false;
  constexpr btScalar kSlack = btScalar(1e-3);
  for (int i = 0; i < 3; ++i)
    if (h->m_aabbMin[i] <= boundsMin[i] + kSlack || h->m_aabbMax[i] >= boundsMax[i] - kSlack) return true;
  return false;
}

void PhysicsImpl::ExtendBounds(const btCollisionObject* o) {
  if (const btBroadphaseProxy* h = o->getBroadphaseHandle()) {
    boundsMin.setMin(h->m_aabbMin);
    boundsMax.setMax(h->m_aabbMax);
  }
}

// Shortens a ray to where it leaves the world's bounds, widened by 1 on each side. `dir` must have
// length 1 for the results to be distances. From x = 0 along +X with bounds ending at x = 10, a
// length of 1000 becomes 11. A ray that starts past the bounds and heads away gets a negative
// exit, returned as 0.
float PhysicsImpl::ClipToWorld(const Vec3& from, const Vec3& dir, float len) const {
  if (boundsMin.x() > boundsMax.x()) return 0;  // nothing to hit
  float tExit = len;
  for (int i = 0; i < 3; ++i) {
    float lo = float(boundsMin[i]) - 1, hi = float(boundsMax[i]) + 1;
    if (std::fabs(dir[i]) < 1e-9f) {
      // The ray runs parallel to these two faces and outside them, so it can never enter the
      // bounds.
      if (from[i] < lo || from[i] > hi) return 0;
      continue;
    }
    float t0 = (lo - from[i]) / dir[i], t1 = (hi - from[i]) / dir[i];
    tExit = std::min(tExit, std::max(t0, t1));
  }
  return std::max(std::min(tExit, len), 0.0f);
}

void PhysicsImpl::TakeMoved() {
  world.TakeCollidersMoved(movedScratch);
  for (const ObjectRef& ref : movedScratch) {
    SceneObject* o = ref.get();
    if (!o) continue;
    const size_t first = moved.size();
    for (const auto& b : o->behaviours())
      if (auto* c = dynamic_cast<Collider*>(b.get()); c && c->proxy_) moved.push_back(c->proxy_->handle);
    NoteBehaviours(*o, first);
  }
  movedScratch.clear();
}

void PhysicsImpl::NoteBehaviours(SceneObject& o, size_t firstMoved) {
  // The object was queued: it moved, or a behaviour joined or left it, which may change who takes the
  // trigger reports of its colliders and of the colliders its body carries.
  if (firstMoved < moved.size()) {
    const bool own = ObjectTakesTriggers(o);
    for (size_t i = firstMoved; i < moved.size(); ++i) NoteInterest(*moved[i]->proxy_, own);
  }
  if (bodyObjects.empty() || !bodyObjects.count(&o)) return;
  for (const auto& b : o.behaviours())
    if (auto* rb = dynamic_cast<Rigidbody*>(b.get()); rb && rb->record_)
      for (PhysicsProxy* carried : rb->record_->attachedProxies) NoteInterest(*carried);
}

namespace {
// Syncs between two walks of every collider's fields for edits left unmarked; and how long a newly
// registered collider has its fields compared at every sync.
#ifdef NDEBUG
constexpr uint64_t kSafetyWalk = 64;
#else
constexpr uint64_t kSafetyWalk = 1;  // a debug build finds an unmarked edit at once, and says so
#endif
constexpr uint64_t kYoungSyncs = 64;
}  // namespace

void PhysicsImpl::MarkEdited(PhysicsProxy& p) {
  if (p.editQueued) return;
  p.editQueued = true;
  edited.push_back(p.handle);
}

void PhysicsImpl::SyncAll() {
  syncNeeded = false;
  for (auto& b : bodies) SyncBody(*b);
  // A collider needs a look when its object moved or changed layer (queued by the world), its fields were
  // marked edited, it is new, or its kind has no field list; the rest is as it was. Registry order, as
  // Bullet sees the updates.
  const uint64_t pass = ++syncPass;
  syncScratch.clear();
  auto queue = [&](PhysicsProxy& p) {
    FieldWatch& w = watches[p.index];
    if (w.syncMark == pass) return;
    w.syncMark = pass;
    syncScratch.emplace_back(p.index, &p);
  };
  TakeMoved();
  for (const Handle<Collider>& h : moved)
    if (Collider* c = h.get(); c && c->proxy_) queue(*c->proxy_);
  moved.clear();
  for (const Handle<Collider>& h : edited)
    if (Collider* c = h.get(); c && c->proxy_) {
      c->proxy_->editQueued = false;
      queue(*c->proxy_);
    }
  edited.clear();
  for (const Handle<Collider>& h : unlisted)
    if (Collider* c = h.get(); c && c->proxy_ && FieldsChanged(*c->proxy_, watches[c->proxy_->index])) queue(*c->proxy_);
  size_t keep = 0;
  for (auto& [h, since] : young) {
    Collider* c = h.get();
    if (!c || !c->proxy_) continue;
    if (FieldsChanged(*c->proxy_, watches[c->proxy_->index])) queue(*c->proxy_);
    if (pass - since < kYoungSyncs) young[keep++] = {h, since};
  }
  young.resize(keep);
  if (++syncsSinceWalk >= kSafetyWalk) {
    syncsSinceWalk = 0;
    // The colliders are scattered in memory: ask for the ones a few entries ahead while comparing these.
    constexpr size_t kAhead = 8;
    const size_t n = proxies.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) __builtin_prefetch(reinterpret_cast<const char*>(watches[i + kAhead].collider) + sizeof(Behaviour));
      if (watches[i].syncMark == pass || !FieldsChanged(*proxies[i], watches[i])) continue;
      const Collider& c = *proxies[i]->collider;
      log::Error("physics: the fields of {} \"{}\" were changed without Collider::Edited(); taken late",
                 c.TypeName(), c.object().path());
      queue(*proxies[i]);
    }
  }
  std::sort(syncScratch.begin(), syncScratch.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // A sync may re-attach colliders; each record is looked at where it stands now.
  for (const auto& [index, p] : syncScratch) SyncProxy(*p);
  // Registered since the last full sync: from now on, changes are edits made while in use.
  for (const Handle<Collider>& h : fresh)
    if (Collider* c = h.get(); c && c->proxy_) c->proxy_->settled = true;
  fresh.clear();
  Flush();
  // Moves only widen the bounds (each one extends them); they are taken in again after removals.
  if (boundsStale) {
    boundsStale = false;
    RecomputeBounds();
  }
}

// Updates a single collider right after code moved it, without waiting for a full sync.
// CharacterController::Move ends with this, so the next mover meets the capsule where it now
// stands.
void PhysicsImpl::SyncMoved(Collider& c) {
  if (!c.proxy_) return;
  if (c.proxy_->member) SyncBody(*c.proxy_->member);
  SyncProxy(*c.proxy_);
  Flush();
}

void PhysicsImpl::Flush() {
  // Every collider a mover pushes flushes: only walk the bodies when one of them changed.
  if (anyCompoundDirty) {
    anyCompoundDirty = false;
    for (auto& b : bodies)
      if (b->compoundDirty) RebuildCompound(*b);
  }
  // Must come after the rebuilds: until then a dirty compound may still hold pointers to these
  // shapes.
  retiredShapes.clear();
}

void PhysicsImpl::RebuildCompound(BodyRecord& r) {
  r.compoundDirty = false;
  if (r.inWorld && r.body->getBroadphaseHandle())
    dyn.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(r.body->getBroadphaseHandle(), &dispatcher);
  // The compound is refilled in place when it has the right kind of index (a tree for many children);
  // the broadphase no longer pairs it with anything.
  const bool tree = r.members.size() > 8;
  std::unique_ptr<btCompoundShape> cmp;
  if (r.compound && (r.compound->getDynamicAabbTree() != nullptr) == tree) {
    cmp = std::move(r.compound);
    while (cmp->getNumChildShapes() > 0) cmp->removeChildShapeByIndex(cmp->getNumChildShapes() - 1);
  } else {
    cmp = std::make_unique<btCompoundShape>(tree, int(r.members.size()));
  }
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
  cmp->recalculateLocalAabb();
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
    if (auto* h = r.body->getBroadphaseHandle()) broadphase.RoleMayHaveChanged(h, &dispatcher);
  }
}

void PhysicsImpl::UpdateMass(BodyRecord& r) {
  Rigidbody& rb = *r.rb;
  if (rb.isKinematic) {
    // A mass of 0 makes Bullet flag the body as static, so the flags are corrected after this
    // call: static off, kinematic on.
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
  // Remembers the authored mass, not the clamped one; otherwise a mass of 0 would look changed at
  // every sync.
  r.mass = rb.mass;
  // setMassProps recomputes the gravity force from the acceleration: keep the switch.
  r.body->setGravity(rb.useGravity && !rb.isKinematic ? gravity : btVector3(0, 0, 0));
}

// Applies the settings that differ from those last applied, or all of them with `force`, and adds
// the body to the world if it is not in it.
void PhysicsImpl::ApplySettings(BodyRecord& r, bool force) {
  Rigidbody& rb = *r.rb;
  float dt = world.time().fixedDeltaTime;
  bool kinematicChanged = force || rb.isKinematic != r.isKinematic;
  // Taking the body out drops its pairs, and adding it again below has the filter asked with the
  // new `isKinematic`. A kinematic body lying on static ground has no pair with it and needs one
  // once it turns dynamic.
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
    // A sleeping body is not integrated, so it would ignore its new gravity until something
    // touched it.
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
    // Bullet stops deriving velocity for a kinematic body that sleeps, so sleep is ruled out for
    // it; a dynamic body just starts awake.
    if (r.isKinematic) r.body->forceActivationState(DISABLE_DEACTIVATION);
    else r.body->forceActivationState(ACTIVE_TAG);
    r.body->setGravity(rb.useGravity && !rb.isKinematic ? gravity : btVector3(0, 0, 0));
  }
}

namespace {
// Colliders on the object and below it, without gathering them in a list.
template <class F>
void ForEachColliderBelow(SceneObject& o, F& f) {
  // Objects with a body of their own are walked as well; the callback has to look up which body
  // each collider belongs to.
  for (size_t i = 0; i < o.behaviours().size(); ++i)
    if (auto* c = dynamic_cast<Collider*>(o.behaviours()[i].get())) f(*c);
  for (size_t i = 0; i < o.childCount(); ++i) ForEachColliderBelow(*o.GetChild(i), f);
}
}  // namespace

void PhysicsImpl::AddBody(Rigidbody* rb) {
  if (rb->record_) return;
  std::unique_ptr<BodyRecord> owned = UnparkBody(*rb);
  if (!owned) {
    owned = std::make_unique<BodyRecord>();
    owned->compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass, 1e-4f), nullptr, owned->compound.get());
    owned->body = std::make_unique<btRigidBody>(info);
    owned->body->setFlags(owned->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  BodyRecord* r = owned.get();
  r->rb = rb;
  r->handle = rb->handle<Rigidbody>();
  r->index = bodies.size();
  r->body->setUserPointer(r);
  r->body->setUserIndex(kBody);
  r->body->setWorldTransform(ToBt(rb->object().position(), rb->object().rotation()));
  r->body->setInterpolationWorldTransform(r->body->getWorldTransform());
  r->version = rb->object().transformVersion();
  bodies.push_back(std::move(owned));
  const SceneObject* holder = &rb->object();
  if (auto it = bodyObjects.find(holder); it != bodyObjects.end()) {
    ++it->second;
  } else if (!r->objectEntry.empty()) {
    r->objectEntry.key() = holder;
    r->objectEntry.mapped() = 1;
    bodyObjects.insert(std::move(r->objectEntry));
  } else {
    bodyObjects.emplace(holder, 1);
  }
  rb->record_ = r;
  // Watched like a collider's object, so a behaviour joining it reaches the colliders it carries.
  rb->object().AddColliderWatcher();
  // Colliders below the body (without a nearer body) join it.
  auto join = [&](Collider& c) {
    if (!c.proxy_) return;
    Rigidbody* want = FindBody(c);
    if (want != c.proxy_->attached) Reattach(*c.proxy_, want);
  };
  ForEachColliderBelow(rb->object(), join);
  RebuildCompound(*r);
  ApplySettings(*r, true);
  Flush();
}

void PhysicsImpl::RemoveBody(Rigidbody* rb) {
  BodyRecord* r = rb->record_;
  if (!r) return;
  const bool shrinks = r->inWorld && OnBoundsEdge(r->body.get());
  if (r->inWorld) dyn.removeRigidBody(r->body.get());
  r->inWorld = false;
  rb->record_ = nullptr;
  rb->object().RemoveColliderWatcher();
  // Its colliders find their bodies again, in registry order (each one leaves the list as it goes). A
  // pooled shot's body goes with every return: the copy keeps its room (re-attaching runs no game code).
  std::vector<PhysicsProxy*>& carried = bodyCarriedScratch;
  carried.assign(r->attachedProxies.begin(), r->attachedProxies.end());
  std::sort(carried.begin(), carried.end(), [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; });
  for (PhysicsProxy* p : carried) Reattach(*p, FindBody(*p->collider));
  carried.clear();
  const bool parks = Parks(*rb);
  if (auto it = bodyObjects.find(&rb->object()); it != bodyObjects.end() && --it->second <= 0) {
    if (parks) r->objectEntry = bodyObjects.extract(it);  // the entry comes back with the body
    else bodyObjects.erase(it);
  }
  size_t i = r->index;
  std::swap(bodies[i], bodies.back());
  bodies[i]->index = i;
  if (parks) {
    const uint32_t slot = rb->slotIndex();
    if (parkedBodies.size() <= slot) parkedBodies.resize(slot + 1);
    parkedBodies[slot] = std::move(bodies.back());
  }
  bodies.pop_back();
  if (shrinks) boundsStale = true;
  Flush();
}

// --- Physics ---

namespace {
std::unique_ptr<PhysicsImpl> MakeImpl(World& world) {
  bullet_memory::Install();
  return std::make_unique<PhysicsImpl>(world);
}
}  // namespace

Physics::Physics(World& world) : impl_(MakeImpl(world)) {
  for (auto [a, b] : PhysicsSettings::Shared().ignoreLayerCollisions) IgnoreLayerCollision(a, b);
}
Physics::~Physics() = default;

Vec3 Physics::gravity() const { return FromBt(impl_->gravity); }

// Bodies opt out of the world's gravity and hold their own, so each one is given the new value, or
// zero if it is kinematic or has gravity switched off. Waking them lets sleeping bodies react.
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
  // Both rows are written to keep the matrix symmetric: ignoring 3 with 5 sets bit 5 in row 3 and
  // bit 3 in row 5.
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

// Syncs even when none is due, for code that moved objects and needs the change seen within the
// same frame.
void Physics::SyncTransforms() { impl_->SyncAll(); }

size_t Physics::colliderCount() const { return impl_->proxies.size(); }
size_t Physics::bodyCount() const { return impl_->bodies.size(); }
size_t Physics::contactPairCount() const { return size_t(impl_->pairCache.getNumOverlappingPairs()); }
size_t Physics::parkedCount() const {
  auto kept = [](const auto& list) {
    return static_cast<size_t>(std::count_if(list.begin(), list.end(), [](const auto& r) { return r != nullptr; }));
  };
  return kept(impl_->parkedProxies) + kept(impl_->parkedBodies);
}

// Raises the flag only; the work is left to the first EnsureSynced that finds it set.
void Physics::BeginFrame() { impl_->syncNeeded = true; }

void Physics::FixedStep(float dt) { impl_->Step(dt); }

}  // namespace hc
