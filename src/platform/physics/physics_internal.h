#pragma once
// Bullet-side records of the physics service, shared by the physics sources only.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <unordered_map>
#include <memory>
#include <vector>

#include "platform/behaviour_refs.h"
#include "platform/guarded.h"
#include "platform/physics/broadphase_ray_walk.h"
#include "platform/physics/pair_broadphase.h"
#include "platform/physics/collider.h"
#include "platform/physics/dynamics_world.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace hc {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a Bullet collision object stands for (its user index).
enum ObjectKind : int { kStandalone = 1, kBody = 2 };

struct BodyRecord;

// Objects holding a registered body, and how many.
using BodyObjects = std::unordered_map<const SceneObject*, int>;

// A collider's own fields as the physics last took them, compared field by field at each sync (no shape
// built, no virtual call) to find the edits made by plain assignment. Collider kinds it does not know are
// compared through their shape instead.
struct ColliderFields {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mover, Other };
  Kind kind = Kind::Other;
  bool isTrigger = false;
  CapsuleDirection direction = CapsuleDirection::Y;
  Vec3 center{0, 0, 0};
  Vec3 size{0, 0, 0};
  float radius = 0, height = 0;
  static Kind KindOf(const Collider& c);
  void Take(const Collider& c);
};

// One registered collider's entry in the list walked at every sync, kept apart from its record so the
// walk reads one packed list and the colliders themselves.
struct FieldWatch {
  const Collider* collider = nullptr;
  ColliderFields fields;  // taken whenever the record's `applied` and `trigger` are
  uint64_t syncMark = 0;  // the sync pass that found its object moved or its layer changed
};

struct PhysicsProxy {
  Collider* collider = nullptr;
  Handle<Collider> handle;
  size_t index = 0;                 // position in the registry
  uint32_t serial = 0;              // registration order: fixes the order of query results and reports
  BodyRecord* member = nullptr;     // a solid child of this body's compound
  Rigidbody* attached = nullptr;    // the body it moves with (member or attached trigger)
  BodyRecord* carrier = nullptr;    // that body's record, which lists this collider
  std::unique_ptr<btCollisionObject> object;  // own collision object when not a member
  std::unique_ptr<btCollisionShape> shape;
  ColliderShape applied;
  Vec3 scale{1, 1, 1};
  // Kept from the last placement for the next one: a collider switched off and on again (a pooled shot,
  // every flight) or moved to another body takes them back instead of building new ones.
  std::unique_ptr<btCollisionObject> spareObject;
  std::unique_ptr<btCollisionShape> spareShape;  // built for `applied` at `scale`
  bool trigger = false;
  bool mover = false;   // a character controller
  bool moving = false;  // a static collider moved by code after it was placed
  int layer = 0;
  uint64_t version = ~0ull;
  Vec3 pos{0, 0, 0};    // last pose written (standalone) or local pose in the body (member)
  Quat rot{1, 0, 0, 0};
  bool placed = false;
  bool settled = false;  // synced once: later changes are edits made while in use
  bool editQueued = false;  // in PhysicsImpl::edited
  // Whether a behaviour of its object (or its body's object) takes trigger reports: worked out when it is
  // placed or re-attached and whenever the world queues its object (or its body's) for a behaviour added
  // or removed. Those that do are listed in PhysicsImpl::interested, at `interestIndex`.
  bool takesTriggers = false;
  int interestIndex = -1;
  bool sleepingMover = false;  // counted in PhysicsImpl::sleepingMovers
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  Handle<Rigidbody> handle;
  size_t index = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<PhysicsProxy*> members;
  std::vector<PhysicsProxy*> attachedProxies;  // every collider moving with it, members and triggers
  uint64_t version = ~0ull;
  bool inWorld = false;
  bool compoundDirty = true;
  // Settings as last applied.
  float mass = -1, drag = -1, angularDrag = -1, dampingDt = -1;
  bool useGravity = false, isKinematic = false;
  uint8_t constraints = 0xFF;
  Vec3 preStepVelocity{0, 0, 0};
  BodyObjects::node_type objectEntry;  // its entry in bodyObjects while the body is parked
  uint64_t triggerPass = 0;  // the report pass that last looked for triggers touching it
  // The broadphase's view while it is in the world: what it pairs with, and its node among the bodies
  // that start pairs.
  PairRole pairRole = PairRole::None;
  btDbvtNode* starterNode = nullptr;
};

// The broadphase's pair cache as Bullet keeps it, that also knows each collision object's pairs. Bullet
// cleans and removes the pairs of an object leaving the world (a shot going back to its shelf) by walking
// every pair of the world; this one goes through the object's own pairs, in the order that walk would
// meet them, so the pairs, the contact manifolds and what the solver makes of them come out the same.
// An object's partners are kept in a list whose slot its collision object's second user index names.
class PairCache : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

 private:
  std::vector<btBroadphaseProxy*>* PartnersOf(const btBroadphaseProxy* p);
  std::vector<btBroadphaseProxy*>& MakePartners(const btBroadphaseProxy* p);
  void Unlink(const btBroadphaseProxy* p, const btBroadphaseProxy* partner);
  // The proxy's pairs by their place in the pair array, lowest first.
  void PairsInOrder(btBroadphaseProxy* proxy, const std::vector<btBroadphaseProxy*>& partners);
  std::vector<std::vector<btBroadphaseProxy*>> partners_;
  std::vector<int> freeSlots_;
  std::vector<std::pair<int, btBroadphaseProxy*>> order_;
};

class CollisionDispatcher : public btCollisionDispatcher {
 public:
  CollisionDispatcher(btCollisionConfiguration* c, PhysicsImpl* impl) : btCollisionDispatcher(c), impl_(impl) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

 private:
  PhysicsImpl* impl_;
};

struct PairFilter : btOverlapFilterCallback {
  PhysicsImpl* impl = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// A query's choice of colliders.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = true;
  std::array<const SceneObject*, 4> ignore{};  // left out with their children
  Rigidbody* ignoreBody = nullptr;
  const std::vector<const Collider*>* skip = nullptr;
  // A trigger's overlap pass: leave out, before any narrow-phase work, what could never report with it.
  const PhysicsProxy* reportsWith = nullptr;
  const PhysicsImpl* impl = nullptr;
  bool Ignores(const SceneObject& o) const;
  bool Broad(const btBroadphaseProxy* p) const;
  bool Accept(const Collider* c) const;
};

struct PairState {
  Handle<Collider> a, b;  // a has the lower slot
  bool trigger = false;
};

// One pair in touch after a step, and what it tells its two sides.
struct ReportEntry {
  uint64_t key = 0;
  uint32_t order = 0;  // found order, which breaks ties between the pieces of one pair
  Collider* a = nullptr;
  Collider* b = nullptr;
  bool trigger = false;
  std::vector<ContactPoint> points;  // seen from a
};
struct ReportEvent {
  int phase;  // 0 enter, 1 stay, 2 exit
  uint64_t key;
  PairState state;
  int entry;  // the step's entry with the contact points, -1 for an exit
};

struct PhysicsImpl {
  explicit PhysicsImpl(World& w);
  ~PhysicsImpl();

  World& world;
  btDefaultCollisionConfiguration config;
  CollisionDispatcher dispatcher{&config, this};
  PairCache pairCache;
  PairBroadphase broadphase{&pairCache, this};
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  PairFilter pairFilter;
  btVector3 gravity{0, btScalar(-9.81), 0};
  uint32_t ignoredLayers[32] = {};
  uint32_t nextSerial = 1;
  std::vector<std::unique_ptr<PhysicsProxy>> proxies;
  std::vector<FieldWatch> watches;  // by registry position, as `proxies`
  std::vector<char> triggerFlags;   // the same: each record's `trigger`, for the walk of the triggers
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed once no compound refers to them
  std::vector<std::pair<uint64_t, PairState>> pairs;  // contacts of the last step, by pair key
  const PairState* FindPair(uint64_t key) const;
  std::vector<std::pair<uint64_t, PairState>> sparePairs;  // last step's list, reused for the next
  std::vector<ReportEntry> reportEntries;
  std::vector<ReportEvent> reportEvents;
  std::vector<ContactPoint> collisionScratch[2];
  bool syncNeeded = true;
  RayStack rayStack;  // reused by ray casts
  bool delivering = false;

  // Registration.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);

  // Objects holding a registered body, and how many: FindBody searches only those.
  BodyObjects bodyObjects;

  // Records of colliders and bodies switched off (not destroyed), by the behaviour's slot, with their
  // Bullet objects and shapes: switched on again, the same behaviour takes its record back. A record
  // whose slot went to another behaviour is dropped when that one registers.
  std::vector<std::unique_ptr<PhysicsProxy>> parkedProxies;
  std::vector<std::unique_ptr<BodyRecord>> parkedBodies;
  bool Parks(const Behaviour& b) const;
  std::unique_ptr<PhysicsProxy> UnparkProxy(Collider& c);
  std::unique_ptr<BodyRecord> UnparkBody(Rigidbody& rb);
  // A behaviour destroyed while switched off (an effect whose object was hidden before its timed end)
  // never takes its record back: it goes now, not when some later collider or body happens to get the
  // same slot, which may be never.
  void DropParked(const Collider& c);
  void DropParked(const Rigidbody& rb);
  // The contacts a removed collider ends, one list per removal in progress (its reports may remove more).
  std::vector<std::vector<PairState>> endedLists;

  // Syncing.
  Rigidbody* FindBody(const Collider& c) const;
  void Reattach(PhysicsProxy& p, Rigidbody* rb);
  void SetResting(PhysicsProxy& p, bool resting);
  // Takes the collider out of its body or the Bullet world; its object and shape stay as spares.
  void Detach(PhysicsProxy& p);
  void SyncProxy(PhysicsProxy& p);
  void SyncBody(BodyRecord& r);
  // Looks at the colliders whose objects moved or changed layer (the world queues them), those whose fields
  // were marked edited, and those of kinds without a field list, and brings over what changed: the cost
  // follows the moves and edits, not the city. Every kSafetyWalk-th sync (every sync in a debug build)
  // also compares every collider's fields with those last taken, to find edits left unmarked.
  void SyncAll();
  void MarkEdited(PhysicsProxy& p);
  std::vector<Handle<Collider>> edited;  // marked since the last sync
  std::vector<Handle<Collider>> unlisted;  // kinds without a field list: their shape is compared each sync
  // Registered in the last kYoungSyncs syncs (with the pass they came in): set up right after they are
  // added, often over a few frames, so their fields are compared at every sync until then.
  std::vector<std::pair<Handle<Collider>, uint64_t>> young;
  std::vector<std::pair<size_t, PhysicsProxy*>> syncScratch;
  uint64_t syncsSinceWalk = 0;
  bool FieldsChangedAt(size_t i) const;
  // Colliders whose objects the world queued since the last call, added to `moved`.
  void TakeMoved();
  void NoteBehaviours(SceneObject& o, size_t firstMoved);
  std::vector<ObjectRef> movedScratch;
  std::vector<Handle<Collider>> moved;
  std::vector<PhysicsProxy*> movedScratchProxies;
  std::vector<PhysicsProxy*> bodyCarriedScratch;  // RemoveBody's copy of what the body carried
  uint64_t syncPass = 0;
  // Colliders registered since the last full sync: their fields are often set right after they are
  // added, so queries look at them again.
  std::vector<Handle<Collider>> fresh;
  void EnsureSynced();
  // Rays are cut to the world's bounds: Bullet's ray tests lose precision over very long rays.
  float ClipToWorld(const Vec3& from, const Vec3& dir, float len) const;
  btVector3 boundsMin{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT}, boundsMax{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  void RecomputeBounds();
  bool boundsStale = true;  // something on their edge was removed: the bounds may shrink
  void ExtendBounds(const btCollisionObject* o);
  // Whether taking the object out could shrink the bounds (it reaches one of their sides).
  bool OnBoundsEdge(const btCollisionObject* o) const;
  void Flush();  // rebuilds dirty compounds
  bool anyCompoundDirty = true;
  void MarkDirty(BodyRecord& r) {
    r.compoundDirty = true;
    anyCompoundDirty = true;
  }
  void SyncMoved(Collider& c);  // one collider (and its body) moved by code, seen by queries at once
  void RebuildCompound(BodyRecord& r);
  void UpdateMass(BodyRecord& r);
  void ApplySettings(BodyRecord& r, bool force = false);
  void FrameOf(const PhysicsProxy& p, Vec3& pos, Quat& rot) const;
  uint32_t GroupOf(const BodyRecord& r) const;

  // Stepping and reports.
  void Step(float dt);
  void WriteBack();
  void Report();
  void SendTrigger(Collider& self, Collider& other, int phase);
  void SendCollision(Collider& self, const Collision& c, int phase);

  // Lookups.
  static uint32_t SerialOf(const Collider* c) { return c && c->proxy_ ? c->proxy_->serial : 0; }
  Collider* ColliderAt(const btCollisionObject* o, int childIndex) const;
  Rigidbody* AttachedBody(const Collider* c) const;
  bool CanMove(const PhysicsProxy& p) const { return p.attached || p.mover || p.moving; }
  bool LayersCollide(int a, int b) const { return !(ignoredLayers[a & 31] & (1u << (b & 31))); }
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;
  bool ReportablePair(const Collider& a, const Collider& b) const;
  // A trigger pair is looked at only when one side has a behaviour that takes its reports, and it is
  // looked for from that side: soldiers crowding round the hero carry triggers that no behaviour of theirs
  // takes, and a search from each of them would meet every other soldier of the crowd at every step.
  uint64_t reportPass = 0;
  bool TakesTriggers(const PhysicsProxy& p) const { return p.takesTriggers; }
  bool WantsTriggerPair(const PhysicsProxy& a, const PhysicsProxy& b) const {
    return TakesTriggers(a) || TakesTriggers(b);
  }
  std::vector<PhysicsProxy*> interested;  // the colliders that take trigger reports, in no fixed order
  static bool ObjectTakesTriggers(const SceneObject& o);
  // Works out again whether the collider takes trigger reports (`own`: whether its object does) and
  // keeps the list of those that do.
  void NoteInterest(PhysicsProxy& p, bool own);
  void NoteInterest(PhysicsProxy& p) { NoteInterest(p, ObjectTakesTriggers(p.collider->object())); }
  void DropInterest(PhysicsProxy& p);
  Vec3 VelocityOf(const Collider* c) const;

  // Queries.
  std::optional<RaycastHit> RayClosest(const Vec3& from, const Vec3& dir, float dist, const QueryFilter& f);
  template <class Callback, class PassBy>
  void WalkRay(btVector3 a, btVector3 b, const QueryFilter& f, Callback& cb, PassBy&& passBy);
  std::vector<RaycastHit> RayAll(const Vec3& from, const Vec3& dir, float dist, const QueryFilter& f);
  std::optional<RaycastHit> Sweep(const btConvexShape& shape, const Vec3& from, const Vec3& to, const QueryFilter& f);
  // Overlaps of a shape placed at a pose: (collider, normal towards the shape, separation) per contact.
  struct Overlap {
    Collider* collider;
    Vec3 normal;
    float separation;
  };
  void Overlaps(btCollisionObject& probe, const QueryFilter& f, std::vector<Overlap>& out);
  // Colliders within `reach` of a convex shape at a pose (GJK distance only, no contact points): the
  // cheap test triggers need. Separation is negative for shapes that overlap.
  std::vector<Overlap> reportFound;                   // reused by the trigger pass
  std::vector<Overlap> moverFound;                    // reused by character movers
  std::vector<const btCollisionObject*> touchFound;  // reused by Touching
  void Touching(const btConvexShape& shape, const btTransform& pose, float reach, const QueryFilter& f,
                std::vector<Overlap>& out);
  // Touching's test of one collision object the broadphase gave (each of a body's colliders in turn).
  void TouchingOne(const btConvexShape& shape, const btTransform& pose, float reach, const QueryFilter& f,
                   const btCollisionObject& o, std::vector<Overlap>& out);
  // The trigger pass's pieces: the collision objects whose broadphase boxes meet a box, and the pair of a
  // trigger with one collision object (each of a body's colliders), as a trigger's own search would judge
  // it, added to the step's entries through `add`.
  std::vector<const btCollisionObject*> triggerCandidates;  // reused by the trigger pass
  void BroadphaseMeeting(const btVector3& mn, const btVector3& mx, std::vector<const btCollisionObject*>& out);
  // The same among the broadphase's moving proxies only (its tree of fixed ones, the city, is left out).
  void MovingMeeting(const btVector3& mn, const btVector3& mx, std::vector<const btCollisionObject*>& out);
  // Triggers that can move but rest (placed and moved by code before their first sync): the broadphase may
  // have filed them with the fixed proxies. While there are none, every trigger that can move is among the
  // moving proxies, so a collider that cannot move (a prop by the road that takes trigger reports, a
  // thousand of them in a large city) finds all it can report with there, without walking the city's tree.
  size_t sleepingMovers = 0;
  void NoteSleepingMover(PhysicsProxy& p);
  template <class Add>
  void TriggerMeets(PhysicsProxy& self, const btCollisionObject& other, std::vector<Overlap>& found, Add& add);
  // Whether the trigger's own search box (its shape's box grown by the reach) meets the object's broadphase box.
  bool TriggerBoxMeets(const PhysicsProxy& self, const btCollisionObject& other) const;
  // A trigger nobody's behaviours take reports of: it reports only with colliders that do, and is found from them.
  static bool PassiveTrigger(const PhysicsProxy& p) {
    return p.trigger && !p.takesTriggers && p.object && p.shape->isConvex();
  }
};

// Closest-ray narrow phase for one candidate whose shape is a primitive or a compound of primitives:
// offers its hits to `cb` as Bullet's ray test would and returns true; false for any other shape.
bool RayPrimitives(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& cb);
// When set, ray casts give every shape to Bullet's general convex ray test instead: the reference the
// exact primitive tests are checked against.
extern bool gBulletRayTests;

btCollisionShape* MakeShape(const ColliderShape& s, const Vec3& scale);
float DampingFor(float drag, float dt);

// Calls `f` on every behaviour of the collider's object and of its body's object, while each is active.
template <class F>
void ForEachReceiver(Collider& self, Rigidbody* body, const char* what, F&& f) {
  SceneObject* targets[2] = {&self.object(), body ? &body->object() : nullptr};
  if (targets[1] == targets[0]) targets[1] = nullptr;
  ObjectRef refs[2] = {targets[0]->handle(), targets[1] ? targets[1]->handle() : ObjectRef()};
  for (ObjectRef& ref : refs) {
    SceneObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (const Handle<Behaviour>& h : BehaviourRefs(*o)) {
      Behaviour* b = h.get();
      if (!b || !ref || !ref->activeInHierarchy()) continue;
      Guarded(b, what, [&] { f(*b); });
    }
  }
}

}  // namespace hc
