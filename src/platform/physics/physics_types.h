#pragma once
// Values the physics layer hands to the game: layer masks, query options, force modes, hits, contacts and
// debug lines. Pointers inside hits and collisions are valid during the call or callback that produced
// them; keep a Handle if you need the target later.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math.h"

namespace hc {

class Collider;
class Rigidbody;
class SceneObject;

// A layer mask has one bit per object layer (0..31).
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
constexpr LayerMask AllLayersExcept(int layer) { return kAllLayers & ~LayerBit(layer); }

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether a query reports trigger volumes. They are reported by default, as the game's queries expect.
enum class QueryTriggers { Collide, Ignore };

// What a query looks at. Written in place, e.g. a projectile's sweep that must not see its shooter:
//   physics.Linecast(from, to, {.layerMask = mask, .triggers = QueryTriggers::Ignore, .ignore = {shooter}});
struct QueryOptions {
  LayerMask layerMask = kAllLayers;
  QueryTriggers triggers = QueryTriggers::Collide;
  // Objects left out together with their children (the caster, a car's own wheels); empty entries are
  // skipped.
  std::array<const SceneObject*, 4> ignore{};
};

enum class ForceMode {
  Force,           // newtons, applied over the next step (depends on mass)
  Acceleration,    // units/s², applied over the next step (mass ignored)
  Impulse,         // newton-seconds, an instant change of momentum (depends on mass)
  VelocityChange,  // units/s, an instant change of velocity (mass ignored)
};

struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
  SceneObject* object = nullptr;    // the collider's object
  Rigidbody* rigidbody = nullptr;   // the body the collider belongs to, if any
};

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // points from the other collider towards this one
  float separation = 0;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a behaviour learns about a physical contact (OnCollisionEnter/Stay/Exit).
struct Collision {
  Collider* collider = nullptr;    // the other side's collider
  SceneObject* object = nullptr;   // the other side's collider's object
  Rigidbody* rigidbody = nullptr;  // the other side's body, if it has one
  Vec3 relativeVelocity{0, 0, 0};  // other's velocity minus this side's, before the step resolved the contact
  std::vector<ContactPoint> contacts;  // empty in exit reports
};

// A line segment for the client's debug view.
struct DebugLine {
  Vec3 start{0, 0, 0};
  Vec3 end{0, 0, 0};
  Color color;
};

}  // namespace hc
