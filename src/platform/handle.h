#pragma once
// Handles to scene objects and behaviours that know when their target is gone.
// Every object and behaviour owns a slot in one process-wide table; a handle is the slot number and the
// slot's generation when the handle was made, so a handle to a destroyed target (even one of a world that
// no longer exists) safely reads as empty.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace hc {

class SceneObject;
class Behaviour;

class SlotTable {
 public:
  static uint32_t Acquire(void* ptr);
  static void Release(uint32_t index);
  static uint32_t Generation(uint32_t index) { return slots()[index].generation; }
  static void* Get(uint32_t index, uint32_t generation) {
    const Slot& s = slots()[index];
    return s.generation == generation ? s.ptr : nullptr;
  }

 private:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
  };
  static std::vector<Slot>& slots();
  static uint32_t& freeHead();
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  // Any handle may be narrowed or widened; get() checks the kind where it matters (see Cast).
  template <class U>
  Handle(const Handle<U>& other) requires std::is_convertible_v<U*, T*>
      : index_(other.index()), generation_(other.generation()) {}
  template <class U>
  Handle(U* target) requires std::is_convertible_v<U*, T*> {
    if (target) {
      index_ = target->slotIndex();
      generation_ = SlotTable::Generation(index_);
    }
  }

  T* get() const {
    if (!index_) return nullptr;
    void* p = SlotTable::Get(index_, generation_);
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return static_cast<SceneObject*>(p);
    } else if constexpr (std::is_base_of_v<Behaviour, T>) {
      return static_cast<T*>(static_cast<Behaviour*>(p));
    } else {
      // An interface a behaviour implements, such as a damage contract.
      return dynamic_cast<T*>(static_cast<Behaviour*>(p));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  // True while the target still exists.
  explicit operator bool() const { return get() != nullptr; }
  bool IsNull() const { return index_ == 0; }
  void Reset() { index_ = 0; generation_ = 0; }
  // The same target seen as another kind; empty if it is not of that kind.
  template <class U>
  Handle<U> As() const {
    Handle<U> h(index_, generation_);
    if constexpr (!std::is_same_v<U, SceneObject>) {
      if (get() && !dynamic_cast<U*>(static_cast<Behaviour*>(SlotTable::Get(index_, generation_)))) return {};
    }
    return h;
  }

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }

  template <class U>
  bool operator==(const Handle<U>& o) const { return index_ == o.index() && generation_ == o.generation(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

using ObjectRef = Handle<SceneObject>;

}  // namespace hc
