#pragma once
// Scene objects: named, tagged, layered entities with a transform, ordered children and behaviours.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/message.h"

namespace hc {

class World;

enum class Space { Self, World };

class SceneObject {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return *world_; }
  uint32_t slotIndex() const { return slot_; }
  ObjectRef handle() const { return ObjectRef(slot_, SlotTable::Generation(slot_)); }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  // Active flags: the object's own, and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  // True once Destroy was asked for (the object goes at the end of the frame or after its delay).
  bool pendingDestroy() const { return pendingDestroy_; }

  // Transform, local to the parent.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(QuatFromEuler(deg)); }

  // Transform in the world.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(QuatFromEuler(deg)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  void SetForward(const Vec3& f) { SetRotation(LookRotation(f, kUp)); }

  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;

  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
  void LookAt(const SceneObject& target, const Vec3& worldUp = kUp) { LookAt(target.position(), worldUp); }
  void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void Translate(const Vec3& delta, Space relativeTo = Space::Self);

  // Hierarchy.
  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose is.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  SceneObject* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // A descendant by a slash-separated path of names ("Mession_02Enemy/Road"); inactive ones included.
  SceneObject* Find(std::string_view path) const;
  size_t siblingIndex() const;
  void SetSiblingIndex(size_t i);
  bool IsChildOf(const SceneObject* ancestor) const;
  // Path from the root, "Root/Child/Leaf".
  std::string path() const;

  // Behaviours. Given a setup callback instead of constructor arguments, the new behaviour is set up
  // before its Awake and OnEnable run (it is already on this object, so object() works inside):
  //
  //   auto* s = o->AddBehaviour<SoldierCtrl>([&](SoldierCtrl& s) { s.speed = 3; s.target = hero; });
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    if constexpr (IsSetupCallback<T, Args...>()) {
      auto b = std::make_unique<T>();
      T* raw = b.get();
      AttachHeld(std::move(b));
      (std::forward<Args>(args)(*raw), ...);
      FinishAttach(raw);
      return raw;
    } else {
      auto b = std::make_unique<T>(std::forward<Args>(args)...);
      T* raw = b.get();
      Attach(std::move(b));
      return raw;
    }
  }
  Behaviour* AddBehaviourOfType(std::string_view typeName);  // by registered name; null if unknown
  Behaviour* AddBehaviour(std::unique_ptr<Behaviour> b) {
    Behaviour* raw = b.get();
    Attach(std::move(b));
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_)
      if (!b->destroyed_)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
      if (!b->destroyed_)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }
  // Depth-first from this object; inactive objects only when asked.
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetBehaviour<T>()) return t;
    for (auto* c : children_)
      if (auto* t = c->GetBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetBehaviourInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetBehaviour<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  // Named messages to every behaviour of this object (see World::SendMessage for the rules).
  bool SendMessage(std::string_view name);
  // Whether a behaviour of this object answers the named message: a send nobody takes is logged as a fault,
  // so a sender that may meet mere scenery (a parked car carries a car's tag with nothing to hurt) asks first.
  bool TakesMessage(std::string_view name) const;
  bool SendMessage(std::string_view name, int value);
  bool SendMessage(Message<> m) { return SendMessage(std::string_view(m.name)); }
  bool SendMessage(Message<int> m, int value) { return SendMessage(std::string_view(m.name), value); }

 private:
  friend class World;
  friend class Behaviour;
  SceneObject(World& world, std::string name);
  void Attach(std::unique_ptr<Behaviour> b);
  // Attaching in two steps, with the caller's setup between them.
  void AttachHeld(std::unique_ptr<Behaviour> b);
  void FinishAttach(Behaviour* b);
  template <class T, class... Args>
  static constexpr bool IsSetupCallback() {
    if constexpr (sizeof...(Args) != 1) return false;
    else return (std::is_invocable_v<Args, T&> && ...) && !std::is_constructible_v<T, Args...>;
  }
  void MarkTransformDirty();
  void RecomputeActive(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& b : behaviours_)
      if (!b->destroyed_)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (auto* c : children_) c->CollectInChildren<T>(out, includeInactive);
  }

  World* world_;
  uint32_t slot_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  bool keepAcrossLoads_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 worldMatrix_{1.0f};
  mutable bool worldDirty_ = true;
  uint64_t transformVersion_ = 0;
  uint32_t poseWatchers_ = 0;
  bool poseQueued_ = false;
  uint32_t colliderWatchers_ = 0;
  bool colliderQueued_ = false;
  void QueueForColliders();

 public:
  // Increases whenever this object's world pose may have changed (used by physics and rendering caches).
  uint64_t transformVersion() const { return transformVersion_; }
  // Pose watching, for caches kept outside the object that must not poll every object each frame (the
  // renderers' world bounds): while an object has watchers, its first pose change (its own or a parent's)
  // since the last World::TakeMovedObjects queues it there.
  void AddPoseWatcher() { ++poseWatchers_; }
  void RemovePoseWatcher() {
    if (poseWatchers_ > 0) --poseWatchers_;
  }
  // The same for the physics' copies of registered colliders, which also follow the layer and the
  // behaviours: while an object has collider watchers, its first pose or layer change, or behaviour added or
  // removed, since the last World::TakeCollidersMoved queues it.
  void AddColliderWatcher() { ++colliderWatchers_; }
  void RemoveColliderWatcher() {
    if (colliderWatchers_ > 0) --colliderWatchers_;
  }
};

}  // namespace hc
