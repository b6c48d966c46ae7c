/*
 * Keeps one object's place in the tree, its local pose and its behaviours, and tells the world
 * when any of these change. Local position, rotation and scale are the stored truth. Every change
 * to them passes through MarkTransformDirty, which marks the whole subtree, and the world matrix
 * is worked out again only when localToWorld is next asked. World-space setters convert into the
 * parent's space and then use the local ones. Changes of parent, activity, tag and behaviours
 * update this object's own state and report to the world, in an order that matters where noted
 * below.
 */
#include "platform/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/world.h"

namespace hc {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  slot_ = SlotTable::Acquire(this);
}

SceneObject::~SceneObject() { SlotTable::Release(slot_); }

// An index outside 0..31 is refused, not clamped, so 32 leaves the old layer in place. A real
// change queues the object for its colliders although its pose is the same.
void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warning("layer {} of \"{}\" is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  QueueForColliders();
}

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  activeSelf_ = on;
  // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
  // and the world hears nothing.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool was = activeInHierarchy_;
  // The flags of the whole subtree are settled before the world is told, and it is told once, for
  // the top object only.
  RecomputeActive(parentActive);
  if (was == activeInHierarchy_) return;
  if (activeInHierarchy_) world_->Activate(this);
  else world_->Deactivate(this);
}

void SceneObject::RecomputeActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (SceneObject* c : children_) c->RecomputeActive(activeInHierarchy_);
}

// --- transform ---

void SceneObject::MarkTransformDirty() {
  // localToWorld on a clean object never checks its ancestors, so a change has to reach every
  // descendant here, even those already dirty.
  worldDirty_ = true;
  ++transformVersion_;
  // The queued flag keeps an object that moves several times from being listed more than once; the
  // version still counts each move.
  if (poseWatchers_ > 0 && !poseQueued_) {
    poseQueued_ = true;
    world_->movedObjects_.push_back(handle());
  }
  QueueForColliders();
  for (SceneObject* c : children_) c->MarkTransformDirty();
}

void SceneObject::QueueForColliders() {
  if (colliderWatchers_ == 0 || colliderQueued_) return;
  colliderQueued_ = true;
  world_->collidersMoved_.push_back(handle());
}

void SceneObject::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  MarkTransformDirty();
}
void SceneObject::SetLocalRotation(const Quat& q) {
  // Normalizing here stops rounding errors building up over repeated Rotate calls, and the matrix
  // conversion expects a unit quaternion.
  localRotation_ = glm::normalize(q);
  MarkTransformDirty();
}
void SceneObject::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  MarkTransformDirty();
}

const Mat4& SceneObject::localToWorld() const {
  if (worldDirty_) {
    // Scale applies first, then rotation, then translation: with position (5,0,0), scale 2 and no
    // rotation, the local point (1,0,0) lands at (7,0,0).
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return worldMatrix_;
}

Mat4 SceneObject::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 SceneObject::position() const { return parent_ ? Vec3(localToWorld()[3]) : localPosition_; }

// Multiplied up the parent chain from quaternions instead of read from the matrix, whose axes also
// carry scale. Nothing is cached, so the cost grows with depth.
Quat SceneObject::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// A per-axis product up the chain, which ignores any skew a rotated child has under an unevenly
// scaled parent.
Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void SceneObject::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p);
}

void SceneObject::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void SceneObject::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 SceneObject::TransformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1.0f)); }
Vec3 SceneObject::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1.0f)); }
Vec3 SceneObject::TransformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0.0f)); }

void SceneObject::LookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 dir = target - position();
  // With the target practically at the object's own position there is no direction to face, so the
  // rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

void SceneObject::Rotate(const Vec3& euler, Space relativeTo) {
  Quat q = QuatFromEuler(euler);
  // Multiplying on the right turns about the object's own axes; on the left, as below, about the
  // world's.
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void SceneObject::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  Quat q = AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void SceneObject::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = AngleAxis(degrees, axis);
  Vec3 p = position();
  // The offset from the point is turned and added back: about (2,0,0), a half turn around Y takes
  // (3,0,0) to (1,0,0).
  SetPosition(point + q * (p - point));
  SetRotation(q * rotation());
}

void SceneObject::Translate(const Vec3& delta, Space relativeTo) {
  if (relativeTo == Space::Self) SetPosition(position() + TransformDirection(delta));
  else SetPosition(position() + delta);
}

// --- hierarchy ---

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// An object counts as a child of itself, which is how SetParent also refuses to put an object
// under itself.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) {
    log::Warning("cannot put \"{}\" under its own descendant \"{}\"", name_, newParent->name_);
    return;
  }
  if (newParent && newParent->world_ != world_) {
    log::Warning("cannot put \"{}\" under \"{}\" of another world", name_, newParent->name_);
    return;
  }
  // The world pose must be read before relinking, since afterwards these calls would answer
  // through the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();

  auto& from = parent_ ? parent_->children_ : world_->roots_;
  from.erase(std::remove(from.begin(), from.end(), this), from.end());
  parent_ = newParent;
  (parent_ ? parent_->children_ : world_->roots_).push_back(this);
  world_->TouchHierarchy();
  world_->SubtreeMoved(*this);
  if (worldPositionStays) {
    worldDirty_ = true;
    if (parent_) {
      localPosition_ = Vec3(parent_->worldToLocal() * Vec4(wp, 1.0f));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      Vec3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives a local 3; a parent axis of zero gives
      // 0 instead of a division by zero.
      localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  // Needed even when the local values were kept, because the same values under another parent give
  // another world pose.
  MarkTransformDirty();

  bool was = activeInHierarchy_;
  RecomputeActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (was != activeInHierarchy_) {
    if (activeInHierarchy_) world_->Activate(this);
    else world_->Deactivate(this);
  }
}

// Follows names separated by slashes, skipping empty parts, so "a//b" equals "a/b" and an empty
// path gives this object. The first live child of a matching name is taken at each step; a later
// sibling of the same name is not tried if the rest of the path fails.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (SceneObject* c : cur->children_)
      if (!c->destroyed_ && c->name_ == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<SceneObject*>(cur);
}

size_t SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots_;
  return std::find(list.begin(), list.end(), this) - list.begin();
}

void SceneObject::SetSiblingIndex(size_t i) {
  auto& list = parent_ ? parent_->children_ : world_->roots_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The index counts places after removal: moving A to 2 in A, B, C gives B, C, A. Larger indices
  // also mean last.
  list.insert(list.begin() + std::min(i, list.size()), this);
  world_->TouchHierarchy();
  world_->SubtreeMoved(*this);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// --- behaviours ---

void SceneObject::Attach(std::unique_ptr<Behaviour> b) {
  Behaviour* raw = b.get();
  AttachHeld(std::move(b));
  FinishAttach(raw);
}

// Takes ownership and links the behaviour without announcing it to the world; FinishAttach does
// that as a separate step.
void SceneObject::AttachHeld(std::unique_ptr<Behaviour> b) {
  b->object_ = this;
  // Must come before the move below, which empties b.
  world_->KindsChanged(world_->KindsOf(*b));
  behaviours_.push_back(std::move(b));
  world_->TouchHierarchy();
  QueueForColliders();  // whether its colliders' trigger reports have a taker may have changed
}

void SceneObject::SetTag(std::string t) {
  if (t == tag_) return;
  // The world is handed only the object, so it must hear of the leaving while tag_ is still the
  // old one, and of the joining once it is the new.
  world_->TagLeft(*this);
  tag_ = std::move(t);
  world_->TagJoined(*this);
  world_->TouchHierarchy();
}

void SceneObject::FinishAttach(Behaviour* b) {
  // Either may have been destroyed between the two steps of attaching, and then nothing is
  // announced.
  if (!destroyed_ && !b->destroyed_) world_->OnAttached(b);
}

// Returns null for a type the registry cannot create; otherwise the object owns the result and the
// pointer is only borrowed.
Behaviour* SceneObject::AddBehaviourOfType(std::string_view typeName) {
  auto b = BehaviourRegistry::Create(typeName);
  if (!b) return nullptr;
  Behaviour* raw = b.get();
  Attach(std::move(b));
  return raw;
}

bool SceneObject::SendMessage(std::string_view name) { return world_->SendMessage(*this, name); }
bool SceneObject::TakesMessage(std::string_view name) const {
  for (const auto& b : behaviours_)
    if (b->Operations().Has(name)) return true;
  return false;
}
bool SceneObject::SendMessage(std::string_view name, int value) { return world_->SendMessage(*this, name, value); }

}  // namespace hc
