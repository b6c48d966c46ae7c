/*
 * Answers ray casts, sphere casts and overlap tests against Bullet's collision world. The public
 * Physics calls turn their options into a QueryFilter, bring the world up to date with
 * EnsureSynced and then ask PhysicsImpl, whose query methods here work on the world as it stands.
 * Filtering has two stages: Broad judges a whole collision object before costly geometry work, and
 * Accept judges the single collider a result was traced back to. Rays walk the broadphase trees
 * directly, sweeps go through Bullet's convex sweep, and overlaps use either Bullet's contact test
 * or a GJK distance per shape.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/broadphase_ray_walk.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_internal.h"
#include "platform/physics/ray_shapes.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

// Ray casts, sweeps and overlap tests.
namespace hc {

namespace {
// Rays and sweeps of "unlimited" length stop here; the city is far smaller.
constexpr float kMaxQueryDistance = 100000.0f;
const unsigned kRayFlags = 0;  // Bullet's default sub-simplex ray cast: the fastest here
}  // namespace

// True when the object itself or one of its ancestors is left out, so ignoring a vehicle's root
// also ignores its wheels and doors.
bool QueryFilter::Ignores(const SceneObject& o) const {
  // Asked of every candidate: one walk up the candidate's parents answers for every left-out object.
  if (!ignore[0] && !ignore[1] && !ignore[2] && !ignore[3]) return false;
  // Empty entries in the ignore list are null and can't match, because the walk ends as soon as
  // `up` is null.
  for (const SceneObject* up = &o; up; up = up->parent())
    for (const SceneObject* i : ignore)
      if (up == i) return true;
  return false;
}

// The first stage, asked once per proxy. Passing is not final: a body's object can hold several
// colliders with their own layers and trigger flags, which are not looked at here, so each result
// still has to go through Accept.
bool QueryFilter::Broad(const btBroadphaseProxy* p) const {
  // The proxy's filter group is read as layer bits, so one AND drops an object that shares no
  // layer with the query.
  if ((uint32_t(p->m_collisionFilterGroup) & mask) == 0) return false;
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  // The user index tells what the user pointer points to: a PhysicsProxy for kStandalone, a
  // BodyRecord for kBody. It must be checked before the cast, and an object with another index is
  // refused.
  if (o->getUserIndex() == kStandalone) {
    auto* px = static_cast<const PhysicsProxy*>(o->getUserPointer());
    if (!triggers && px->trigger) return false;
    if (ignoreBody && px->attached == ignoreBody) return false;
    // Left-out objects go before any narrow-phase work: a mover's sweep would otherwise start inside its
    // own capsule each time and pay for a full penetration solve.
    if (Ignores(px->collider->object())) return false;
    // With reportsWith set, the query stands for that collider, and only partners it would form a
    // reportable trigger pair with get through. This is the one place in the filter that uses
    // impl, so whoever sets reportsWith must set impl too.
    if (reportsWith && (!impl->WantsTriggerPair(*reportsWith, *px) ||
                        !impl->ReportablePair(*reportsWith->collider, *px->collider)))
      return false;
  } else if (o->getUserIndex() == kBody) {
    // A body with no members has no collider a hit could be traced to, so it is dropped before any
    // shape test.
    auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
    if (r->members.empty() || (ignoreBody && r->rb == ignoreBody)) return false;
    // Every solid collider of a body lies under the body's object.
    if (Ignores(r->rb->object())) return false;
    // The asking collider's own body is left out, so its sibling colliders don't report each
    // other.
    if (reportsWith && reportsWith->attached == r->rb) return false;
  } else {
    return false;
  }
  return true;
}

// The second stage, for one collider. Layer and trigger are tested again because Broad sees only
// the object that holds it. Null is refused, so callers can pass in the result of ColliderAt
// unchecked.
bool QueryFilter::Accept(const Collider* c) const {
  if (!c) return false;
  if (!(mask & LayerBit(c->object().layer()))) return false;
  if (!triggers && c->isTrigger) return false;
  if (Ignores(c->object())) return false;
  // Skipping goes by collider and not by body: the other colliders of the same body can still be
  // hit.
  if (skip && std::find(skip->begin(), skip->end(), c) != skip->end()) return false;
  return true;
}

// Appends to `out` without clearing it, one entry per contact point, so a collider touched at
// several points appears several times. The separation is negative where the shapes penetrate.
void PhysicsImpl::Overlaps(btCollisionObject& probe, const QueryFilter& f, std::vector<Overlap>& out) {
  struct Cb : btCollisionWorld::ContactResultCallback {
    PhysicsImpl* impl;
    const QueryFilter* f;
    btCollisionObject* probe;
    std::vector<Overlap>* out;
    // A probe that is itself in the world would otherwise meet itself.
    bool needsCollision(btBroadphaseProxy* p) const override {
      return p->m_clientObject != probe && f->Broad(p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet may hand over the two objects in either order, so the probe's side is found by
      // comparing objects, and the other side gives the collider.
      bool probeIsA = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probeIsA ? w1 : w0;
      int index = probeIsA ? i1 : i0;
      // When the contact carries no child index, the wrapper's own index is used. ColliderAt needs
      // it to tell the colliders of a compound apart.
      if (index < 0) index = other->m_index;
      Collider* c = impl->ColliderAt(other->getCollisionObject(), index);
      if (!f->Accept(c)) return 0;
      // The normal on B points from B towards A.
      Vec3 n = FromBt(cp.m_normalWorldOnB);
      // The sign is flipped when the probe is B, so the stored normal points from the other
      // collider towards the probe in both cases.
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

// A box test only: no filter is applied and no shape is measured, so an object may be listed
// though its shape misses the box. Results are added after what `out` already holds.
void PhysicsImpl::BroadphaseMeeting(const btVector3& mn, const btVector3& mx,
                                    std::vector<const btCollisionObject*>& out) {
  struct Cb : btBroadphaseAabbCallback {
    btVector3 mn, mx;
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* p) override {
      // The tree's boxes are padded; the proxy's own box is exact.
      if (!TestAabbAgainstAabb2(mn, mx, p->m_aabbMin, p->m_aabbMax)) return true;
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() == kStandalone || o->getUserIndex() == kBody) out->push_back(o);
      return true;
    }
  } cb;
  cb.mn = mn;
  cb.mx = mx;
  cb.out = &out;
  broadphase.aabbTest(mn, mx, cb);
}

// Finds a subset of what BroadphaseMeeting would: objects that have settled into the second tree
// are not seen.
void PhysicsImpl::MovingMeeting(const btVector3& mn, const btVector3& mx, std::vector<const btCollisionObject*>& out) {
  // As BroadphaseMeeting's walk of the broadphase's first tree (where it keeps what moved lately).
  struct Cb : btDbvt::ICollide {
    btVector3 mn, mx;
    std::vector<const btCollisionObject*>* out;
    void Process(const btDbvtNode* leaf) override {
      const auto* p = static_cast<const btBroadphaseProxy*>(leaf->data);
      if (!TestAabbAgainstAabb2(mn, mx, p->m_aabbMin, p->m_aabbMax)) return;
      auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
      if (o->getUserIndex() == kStandalone || o->getUserIndex() == kBody) out->push_back(o);
    }
  } cb;
  cb.mn = mn;
  cb.mx = mx;
  cb.out = &out;
  // Bullet's SSE box test may load the volume with aligned reads, hence the 16-byte alignment.
  const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(mn, mx);
  broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, bounds, cb);
}

// Measures the shape against each convex collider of one object and appends those whose gap is at
// most `reach`, with one entry per collider. The broadphase box is not checked here; Touching does
// that first.
void PhysicsImpl::TouchingOne(const btConvexShape& shape, const btTransform& pose, float reach,
                              const QueryFilter& f, const btCollisionObject& o, std::vector<Overlap>& out) {
  auto test = [&](const btCollisionShape* other, const btTransform& t, Collider* c) {
    // Non-convex shapes such as triangle meshes are passed over, since GJK works on convex ones
    // only. Accept also rules out a null collider before the next line reads its proxy.
    if (!other->isConvex() || !f.Accept(c)) return;
    if (f.reportsWith && !WantsTriggerPair(*f.reportsWith, *c->proxy_)) return;
    auto* convex = static_cast<const btConvexShape*>(other);
    btGjkEpaSolver2::sResults r;
    // GJK measures between the shapes' cores; their margins (a sphere's radius, a box's rounding) are
    // taken off here.
    bool apart = btGjkEpaSolver2::Distance(&shape, pose, convex, t, btVector3(1, 0, 0), r);
    // For example, a sphere of radius 0.5 and a box with margin 0.04 whose cores are 0.7 apart
    // give 0.7 - 0.5 - 0.04 = 0.16: dropped at reach 0, kept at reach 0.2. When the cores
    // themselves overlap there is no distance to read, and -1 only marks an overlap; it is not a
    // measured depth. The normal is then simply up.
    float d = apart ? float(r.distance - shape.getMargin() - convex->getMargin()) : -1.0f;
    if (d > reach) return;
    out.push_back({c, apart ? FromBt(r.normal) : Vec3(0, 1, 0), d});
  };
  if (o.getUserIndex() == kStandalone) {
    test(o.getCollisionShape(), o.getWorldTransform(), static_cast<const PhysicsProxy*>(o.getUserPointer())->collider);
  } else if (o.getUserIndex() == kBody) {
    auto* r = static_cast<const BodyRecord*>(o.getUserPointer());
    const btCollisionShape* sh = o.getCollisionShape();
    if (sh->isCompound()) {
      auto* cmp = static_cast<const btCompoundShape*>(sh);
      // Child i of the compound belongs to member i, so both lists must keep the same order. The
      // loop stops at the shorter one.
      for (int i = 0; i < cmp->getNumChildShapes() && size_t(i) < r->members.size(); ++i)
        test(cmp->getChildShape(i), o.getWorldTransform() * cmp->getChildTransform(i), r->members[i]->collider);
    } else if (!r->members.empty()) {
      // A body whose shape is not a compound carries its first member's shape directly, with no
      // child transform to apply.
      test(sh, o.getWorldTransform(), r->members[0]->collider);
    }
  }
}

// Gathers candidates from the broadphase first and measures them afterwards. `out` is added to,
// not cleared.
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
  // The candidate list borrows touchFound's memory and gives it back at the end, so repeated calls
  // need not allocate. What it held from the last call is stale and is cleared.
  cb.found.swap(touchFound);
  cb.found.clear();
  btVector3 mn, mx;
  shape.getAabb(pose, mn, mx);
  // The box grows by `reach` on every side; without this a collider within reach but outside the
  // shape's own box would never be measured.
  btVector3 pad(reach, reach, reach);
  cb.mn = mn - pad;
  cb.mx = mx + pad;
  broadphase.aabbTest(cb.mn, cb.mx, cb);
  for (const btCollisionObject* o : cb.found) TouchingOne(shape, pose, reach, f, *o, out);
  touchFound.swap(cb.found);
}

// --- queries ---

bool gBulletRayTests = false;

// Returns whether the object was dealt with, not whether it was hit: a primitive the ray misses
// still gives true. False means nothing was offered to the callback and the caller must use
// Bullet's test.
bool RayPrimitives(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& cb) {
  const btCollisionShape* shape = obj->getCollisionShape();
  const btTransform& pose = obj->getWorldTransform();
  btScalar fraction;
  btVector3 normal;
  if (IsRayPrimitive(shape)) {
    if (RayPrimitive(shape, pose, from, to, cb.m_closestHitFraction, fraction, normal)) {
      // No shape info marks a lone shape, which the callbacks turn into child -1. The `true` below
      // says the normal is already in world space, so they don't rotate it again.
      btCollisionWorld::LocalRayResult r(obj, nullptr, normal, fraction);
      cb.addSingleResult(r, true);
    }
    return true;
  }
  // A compound is taken on only if all its children are primitives. This is settled before the
  // first child is offered, so a fall back to Bullet can't report a child twice.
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
    // The child's index travels in the triangle index, where the callbacks read it back to find
    // the collider.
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
  RaySlab slab(a, b);
  // Bullet's single-object test takes transforms; for a ray only their origins matter, so the
  // rotation is identity.
  btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
  WalkBroadphaseRay(
      broadphase, slab, rayStack,
      [&](const btBroadphaseProxy* proxy) {
        // The tree's boxes are padded; the proxy's own box is exact.
        float enter;
        // passBy is asked again here because the exact box may be entered later than the padded
        // one the tree walk tested.
        if (!f.Broad(proxy) || !slab.Enters(proxy->m_aabbMin, proxy->m_aabbMax, enter) || passBy(enter)) return;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Setting gBulletRayTests sends primitive shapes through Bullet's own test as well.
        if (!gBulletRayTests && RayPrimitives(obj, a, b, cb)) return;
        btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(obj), obj->getCollisionShape(),
                                        obj->getWorldTransform(), cb);
      },
      passBy);
}

// Finds the nearest accepted hit. A direction that can't be normalised, a distance that isn't
// positive, or a ray with no length left after clipping gives no result.
std::optional<RaycastHit> PhysicsImpl::RayClosest(const Vec3& from, const Vec3& dir, float dist,
                                                  const QueryFilter& f) {
  struct Cb : btCollisionWorld::RayResultCallback {
    const PhysicsImpl* impl;
    const QueryFilter* f;
    Collider* best = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* p) const override { return f->Broad(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      // The limit is a fraction of the ray's length: on a ray of 1000 units, hits within 0.001 of
      // the start are dropped.
      if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // the ray starts inside it
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = impl->ColliderAt(r.m_collisionObject, child);
      // A refused collider leaves the closest fraction alone, so it can't hide an accepted one
      // behind it. At equal fractions the hit found first stays.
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
  // A zero direction normalises to NaN, which the finite check catches; writing the distance test
  // as a negation also turns away a NaN distance.
  if (!(dist > 0) || !std::isfinite(d.x)) return std::nullopt;
  float len = std::min(dist, kMaxQueryDistance);
  float clipped = ClipToWorld(from, d, len);
  if (clipped <= 0) return std::nullopt;
  btVector3 a = ToBt(from), b = ToBt(from + d * clipped);
  cb.m_flags = kRayFlags;
  // The broadphase trees are walked nearer child first, and a box the ray enters beyond the nearest hit
  // so far is passed by with all it holds, so a ray in a street of buildings tests only the first few.
  // Resting colliders settle in one tree, moving ones in the other; the resting tree goes first and the
  // second walk starts with its hit. Nothing here allocates.
  WalkRay(a, b, f, cb, [&cb](float enter) { return cb.best && enter > cb.m_closestHitFraction; });
  if (!cb.best) return std::nullopt;
  RaycastHit h;
  // Fractions refer to the clipped ray, not the length asked for: with 500 asked and 200 left
  // after clipping, a fraction of 0.25 is 50 units.
  h.distance = float(cb.m_closestHitFraction) * clipped;
  h.point = from + d * h.distance;
  h.normal = glm::normalize(FromBt(cb.normal));
  h.collider = cb.best;
  h.object = &cb.best->object();
  h.rigidbody = AttachedBody(cb.best);
  return h;
}

// Collects the accepted hits along the ray, nearest first, under the same input checks as
// RayClosest.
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
      // The closest fraction is never lowered, so a near hit doesn't cut off the ones behind it.
      // The passBy given to WalkRay likewise leaves out no box.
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
  // Hits arrive in tree order, which depends on how the broadphase is built. Equal distances are
  // settled by the colliders' serials to keep the result independent of that.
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

// Moves the shape in a straight line without turning it and returns the first accepted hit.
// Colliders in the filter's skip list are refused by Accept, so the sweep passes through them.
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
      // Despite its name, Bullet gives this point in world space for convex sweeps, so it is used
      // without a transform.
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
  // This is how far the shape travels before contact, not the distance from the start to the
  // contact point.
  h.distance = float(cb.m_closestHitFraction) * glm::length(to - from);
  h.point = FromBt(cb.point);
  // A zero-length normal can't be normalised without producing NaN, so up takes its place.
  h.normal = glm::length(FromBt(cb.normal)) > 0 ? glm::normalize(FromBt(cb.normal)) : Vec3(0, 1, 0);
  h.collider = cb.best;
  h.object = &cb.best->object();
  h.rigidbody = AttachedBody(cb.best);
  return h;
}

namespace {
// Sets only what the caller's options decide; the other filter fields keep their defaults, and
// SphereCast adds its skip list afterwards.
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
  // Changes made since the last sync must reach Bullet before the walk, as RayClosest itself
  // doesn't sync. The other Raycast forms and both Linecasts end up here.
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
  // The object's descendants are left out with it, through the parent walk in Ignores.
  return Raycast(origin, direction, maxDistance, QueryOptions{mask, triggers, {&ignore}});
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, const QueryOptions& options) {
  float len = glm::length(to - from);
  // Coinciding points have no direction, and the division below would give NaN. From (0,0,0) to
  // (0,3,4) the length is 5 and the direction (0, 0.6, 0.8).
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

// Runs in two passes: an overlap test at the origin builds the skip list, then the sweep runs with
// that list in its filter.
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
  // The probe lives only for this call and is never added to the world.
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(origin, kIdentityQuat));
  std::vector<PhysicsImpl::Overlap> start;
  impl_->Overlaps(probe, f, start);
  std::vector<const Collider*> skip;
  // Only real penetration counts: a collider merely touched at separation 0 stays in and can be
  // hit. A collider in contact at several points is listed more than once, which does no harm to
  // the search.
  for (auto& o : start)
    if (o.separation < 0) skip.push_back(o.collider);
  // The filter keeps only a pointer to this local list, so the list must outlive the sweep.
  f.skip = &skip;
  return impl_->Sweep(sphere, origin, origin + d * len, f);
}

std::optional<RaycastHit> Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
  return SphereCast(origin, radius, direction, maxDistance, OptionsOf(mask, triggers));
}

// Returns each touched collider once, ordered by how near the centre of its bounds is to the
// sphere's centre. A radius that isn't positive gives an empty list.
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
    // The distance goes to the middle of the bounds, not to the surface, so a large building the
    // sphere touches can come after a small crate. Bounds from 0 to 10 on x, flat at 0 on y and z,
    // seen from the origin count as 5.
    near.push_back({glm::length((mn + mx) * 0.5f - center), o.collider});
  }
  // Serials settle equal distances, so the order doesn't hang on the broadphase walk.
  std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) {
    if (x.second == y.second) return false;
    if (x.first != y.first) return x.first < y.first;
    return PhysicsImpl::SerialOf(x.second) < PhysicsImpl::SerialOf(y.second);
  });
  // Entries for the same collider have the same distance and serial and so end up side by side;
  // comparing with the last one kept is enough to drop repeats.
  for (auto& [d, c] : near)
    if (out.empty() || out.back() != c) out.push_back(c);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggers triggers) {
  return OverlapSphere(center, radius, OptionsOf(mask, triggers));
}

}  // namespace hc
