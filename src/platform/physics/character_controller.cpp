#include "platform/physics/character_controller.h"

#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/physics/physics_internal.h"
#include "platform/world.h"

namespace hc {

ColliderShape CharacterController::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.axis = 1;
  return s;
}

namespace {
struct SweepResult {
  bool hit = false;
  float travelled = 0;  // fraction of the requested move actually made
  Vec3 normal{0, 1, 0};
};

// Sweep-and-slide over Bullet convex sweeps: predictable, and it keeps a small gap (`contact`) to what the
// capsule touches so the next move does not start in contact.
struct Mover {
  PhysicsImpl& impl;
  const btConvexShape& shape;
  QueryFilter filter;
  float contact;

  SweepResult Step(Vec3& pos, const Vec3& move) {
    SweepResult r;
    float len = glm::length(move);
    if (len < 1e-6f) {
      r.travelled = 1;
      return r;
    }
    Vec3 dir = move / len;
    auto h = impl.Sweep(shape, pos, pos + dir * (len + contact), filter);
    if (!h) {
      pos += move;
      r.travelled = 1;
      return r;
    }
    float travel = std::min(std::max(h->distance - contact, 0.0f), len);
    pos += dir * travel;
    r.hit = true;
    r.travelled = travel / len;
    r.normal = h->normal;
    if (glm::dot(r.normal, dir) > 0) r.normal = -r.normal;  // always against the motion
    return r;
  }

  // The way out of an overlap. Never down: a vehicle that drives into the capsule overlaps it from above
  // as much as from the side, and a push down would put the capsule through the floor it stands on, with
  // nothing below to stop its fall. A downward way out becomes the sideways one, away from what overlaps.
  static Vec3 OutOf(const PhysicsImpl::Overlap& o, const Vec3& pos) {
    if (o.normal.y >= 0) return o.normal;
    Vec3 side(o.normal.x, 0, o.normal.z);
    if (glm::length(side) < 0.1f && o.collider) {
      Vec3 c = o.collider->object().position();
      side = Vec3(pos.x - c.x, 0, pos.z - c.z);
    }
    if (glm::length(side) < 1e-4f) side = Vec3(1, 0, 0);
    return glm::normalize(side);
  }

  void Depenetrate(Vec3& pos) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    std::vector<PhysicsImpl::Overlap> found;
    found.swap(impl.moverFound);  // keeps its room from move to move
    Depenetrate(pos, probe, found);
    found.clear();
    impl.moverFound.swap(found);
  }

  void Depenetrate(Vec3& pos, btCollisionObject& probe, std::vector<PhysicsImpl::Overlap>& found) {
    for (int i = 0; i < 4; ++i) {
      probe.setWorldTransform(ToBt(pos, kIdentityQuat));
      found.clear();
      impl.Overlaps(probe, filter, found);
      const PhysicsImpl::Overlap* deepest = nullptr;
      for (const auto& o : found)
        if (o.separation < -1e-4f && (!deepest || o.separation < deepest->separation)) deepest = &o;
      if (!deepest) return;
      pos += OutOf(*deepest, pos) * (-deepest->separation + contact * 0.5f);
    }
  }
};
}  // namespace

uint8_t CharacterController::Move(const Vec3& delta) {
  if (!isActiveAndEnabled()) return CollidedNone;
  PhysicsImpl& impl = *Physics::Of(world()).impl_;
  impl.EnsureSynced();
  SceneObject& o = object();
  Vec3 scale = o.lossyScale();
  float r = std::max(radius * std::max(std::fabs(scale.x), std::fabs(scale.z)), 0.01f);
  float h = std::max(height * std::fabs(scale.y), 2 * r);
  btCapsuleShape capsule(r, h - 2 * r);
  Vec3 start = o.position() + o.rotation() * (center * scale);
  Vec3 pos = start;

  QueryFilter f;
  f.triggers = false;
  f.ignore[0] = &o;
  f.ignoreBody = attachedRigidbody();
  LayerMask mask = 0;
  for (int l = 0; l < 32; ++l)
    if (impl.LayersCollide(o.layer(), l)) mask |= LayerBit(l);
  f.mask = mask;
  Mover mover{impl, capsule, f, std::max(skinWidth * 0.25f, 0.005f)};
  const float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));

  uint8_t flags = CollidedNone;
  bool grounded = false;
  mover.Depenetrate(pos);

  Vec3 horizontal(delta.x, 0, delta.z);
  float horizLen = glm::length(horizontal);
  if (horizLen + std::fabs(delta.y) >= minMoveDistance) {
    // Up: lift by the step height (to walk onto steps) and by any upward part of the move.
    float stepUp = horizLen > 0 && grounded_ ? std::max(stepOffset, 0.0f) : 0.0f;
    float lift = stepUp + std::max(delta.y, 0.0f);
    float lifted = 0;
    if (lift > 0) {
      float before = pos.y;
      if (mover.Step(pos, Vec3(0, lift, 0)).hit) flags |= CollidedAbove;
      lifted = pos.y - before;
    }
    // Sides: slide along what blocks the way; steep faces are walls and do not lift the capsule.
    if (horizLen > 0) {
      Vec3 remaining = horizontal;
      for (int i = 0; i < 4 && glm::length(remaining) > 1e-5f; ++i) {
        SweepResult s = mover.Step(pos, remaining);
        if (!s.hit) break;
        Vec3 n = s.normal;
        if (n.y < cosSlope) {
          flags |= CollidedSides;
          n.y = 0;
          if (glm::length(n) < 1e-4f) break;
          n = glm::normalize(n);
        }
        Vec3 rest = remaining * (1 - s.travelled);
        remaining = rest - n * glm::dot(rest, n);
        if (glm::dot(remaining, horizontal) <= 0) break;
      }
    }
    // Down: back by the step lift and by any downward part of the move; ground within reach counts.
    float down = std::min(lifted, stepUp) + std::max(-delta.y, 0.0f);
    if (down > 0) {
      Vec3 move(0, -down, 0);
      for (int i = 0; i < 2; ++i) {
        SweepResult s = mover.Step(pos, move);
        if (!s.hit) break;
        if (s.normal.y >= cosSlope) {
          grounded = true;
          flags |= CollidedBelow;
          break;
        }
        // Too steep to stand on: slide down along it.
        flags |= CollidedSides;
        Vec3 rest = move * (1 - s.travelled);
        move = rest - s.normal * glm::dot(rest, s.normal);
        if (move.y >= 0) break;
      }
    }
  } else {
    grounded = grounded_;
  }

  Vec3 moved = pos - start;
  o.SetPosition(o.position() + moved);
  float dt = world().time().deltaTime;
  velocity_ = dt > 0 ? moved / dt : Vec3(0);
  grounded_ = grounded;
  flags_ = flags;
  impl.SyncMoved(*this);
  return flags;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  float dt = world().time().deltaTime;
  float g = Physics::Of(world()).gravity().y;
  if (grounded_) fallSpeed_ = 0;
  fallSpeed_ += g * dt;
  Move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

HC_REGISTER_BEHAVIOUR(CharacterController);

}  // namespace hc
