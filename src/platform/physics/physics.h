#pragma once
// The physics service of a world, on Bullet: reached by world.Service<hc::Physics>() (or Physics::Of).
//
// Each fixed step (WorldSystem::FixedStep, after the behaviours' FixedUpdate) it takes the poses of
// objects that code moved, steps the bodies, writes their poses back to their objects and then sends the
// contact reports of that step: OnCollisionEnter/Stay/Exit for solid contacts that involve a dynamic body,
// OnTriggerEnter/Stay/Exit for trigger overlaps (see collider.h for which pairs count). Reports go to every
// behaviour of both colliders' objects, and of their bodies' objects when those differ, including disabled
// behaviours (so a disabled script can switch itself back on), never to inactive objects. They come in
// the order in which the pairs' colliders were registered, so a run is repeatable whatever ran before it
// in the process. Disabling a collider, or deactivating or destroying its object, ends its contacts at
// once with exit reports to the other side (and to its own object while that stays active).
//
// The order a projectile relies on, in every fixed step: all FixedUpdates first, then the physics step
// and its contact reports, then the next step's FixedUpdates. A shot that sweeps, in FixedUpdate, the
// path it travelled since its last FixedUpdate therefore learns of a contact made on that stretch before
// its sweep of it: the report arrives at the end of step k, the sweep of step k's motion runs at the start
// of step k+1. A shot that counts hits both ways counts the first one it hears of and stops there (keeps
// a flag, or destroys itself, in OnCollisionEnter), and its sweep leaves out its shooter and itself
// (QueryOptions::ignore).
//
// Queries see the world as of the last sync: the physics syncs at each step and once per frame before the
// first query; call SyncTransforms() to make a query see objects moved earlier in the same frame.
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"
#include "platform/world.h"

namespace hc {

class Collider;
class Rigidbody;
class CharacterController;
struct PhysicsImpl;

class Physics : public WorldSystem {
 public:
  explicit Physics(World& world);
  ~Physics() override;
  static Physics& Of(World& world) { return world.Service<Physics>(); }

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // The layer collision matrix: solid contacts and trigger reports between two layers can be switched off.
  // It starts as content/physics.json has it (see physics_settings.h).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Every query has two forms: the options record (mask, triggers, objects to leave out) and the older
  // positional one. Results come in an order fixed by the scene alone: nearest first, and colliders at the
  // same distance in the order they were registered with the physics (never by memory or slot reuse).

  // Closest hit along a ray. Colliders that contain the origin are not hit.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    const QueryOptions& options);
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                    LayerMask layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // The same, leaving out every collider on `ignore` and its children (a car's own wheels and body).
  std::optional<RaycastHit> RaycastIgnoring(const SceneObject& ignore, const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity, LayerMask layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  // Closest hit on the segment from `from` to `to`: a projectile's sweep of the path it just travelled
  // (put the shooter in `options.ignore` so the sweep does not hit the one who fired).
  std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, const QueryOptions& options);
  std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, LayerMask layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     const QueryOptions& options);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     LayerMask layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // A sphere swept along a ray; colliders the sphere overlaps where it starts are not hit.
  std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                       const QueryOptions& options);
  std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = kInfinity, LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders touching or inside the sphere, nearest first by the distance from `center` to the middle
  // of each collider's bounds.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryOptions& options);
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  // Brings moved objects and edited colliders into the physics world now.
  void SyncTransforms();
  // WebLine frames of every registered collider: static grey-green, triggers yellow, bodies blue (asleep grey).
  void AppendDebugLines(std::vector<DebugLine>& out) const;

  size_t colliderCount() const;
  size_t bodyCount() const;
  // Pairs of colliders whose boxes meet that the narrow phase works on (triggers are found apart).
  size_t contactPairCount() const;

  void BeginFrame() override;
  void FixedStep(float dt) override;
  int Order() const override { return -100; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  std::unique_ptr<PhysicsImpl> impl_;
};

}  // namespace hc
