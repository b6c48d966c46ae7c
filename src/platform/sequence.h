#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the world between frames.
//
//   Sequence Blink() {
//     for (;;) { SetVisible(false); co_await WaitSeconds(0.5f); SetVisible(true); co_await NextFrame(); }
//   }
//   StartSequence(Blink());
//
// A sequence runs at once up to its first wait. Every sequence of an object ends when the object is
// deactivated or destroyed (its coroutine frame is destroyed, so locals are cleaned up normally).
//
// Holding objects across a wait: the owner's own `this` stays valid (the sequence ends with its owner),
// everything else is held as a handle and read again after every wait, never as a raw pointer or
// reference, since any object may be destroyed while the sequence sleeps:
//
//   Sequence Chase(ObjectRef target) {            // a handle by value, not SceneObject&
//     for (Periodic tick(0.2f);;) { co_await tick; SceneObject* t = target.get(); if (!t) co_return; Aim(*t); }
//   }
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/handle.h"

namespace hc {

enum class WaitKind : uint8_t {
  None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame, Child, FixedStep, GameTimeAt
};

class SequenceRunner;
class Behaviour;

struct WaitState {
  WaitKind kind = WaitKind::None;
  double seconds = 0;               // for timed waits: the length, turned into `until` when suspended
  double until = 0;                 // game or real time to resume at (set by the caller for GameTimeAt)
  long long frame = 0;              // frame in which the wait began
  double fixedTime = 0;             // fixed time at which the wait began
  std::function<bool()> predicate;  // for Until
  uint64_t child = 0;               // for Child: the id of the sequence being awaited
};

class Sequence {
 public:
  struct promise_type {
    WaitState wait;
    SequenceRunner* runner = nullptr;
    Behaviour* owner = nullptr;
    Handle<Behaviour> ownerRef;  // names the owner in an error line, even if the sequence destroyed it
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from free lists by size, so the short sequences started per shot or per sound reuse
    // the memory of finished ones instead of going to the heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    // A nested sequence is started as its own entry and this one waits for it to finish.
    struct ChildAwaiter;
    ChildAwaiter await_transform(Sequence child);
    template <class A>
    A&& await_transform(A&& a) { return std::forward<A>(a); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Destroy(); }

  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct Sequence::promise_type::ChildAwaiter {
  Sequence child;
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Sequence::Handle parent);
  void await_resume() const noexcept {}
};

inline Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence child) {
  return ChildAwaiter{std::move(child)};
}

// Awaiters. Each records what the sequence waits for; the world's runner checks it each frame.
struct WaitAwaiter {
  WaitState state;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(state); }
  void await_resume() const noexcept {}
};

// Seconds of game time (stretched by the time scale; frozen at scale 0).
WaitAwaiter WaitSeconds(float seconds);
// Seconds of real time, unaffected by the time scale.
WaitAwaiter WaitRealSeconds(float seconds);
// Resume in the next frame's sequence pass.
WaitAwaiter NextFrame();
// Resume after this frame's late updates.
WaitAwaiter EndOfFrame();
// Resume after the next fixed step.
WaitAwaiter NextFixedStep();
// Resume in the first sequence pass where the condition holds (checked once per frame).
WaitAwaiter UntilCondition(std::function<bool()> condition);
// The same, refusing at compile time a temporary condition that owns something (a lambda capturing a
// shared_ptr, a string, a container, or a std::function made on the spot). GCC 12 destroys such a
// temporary twice when it is written inside the co_await expression (`co_await Until([p] {...})`), which
// frees what it captured one time too many. Name the condition first and await that:
//
//   auto ready = [p] { return p->done; };
//   co_await Until(ready);
//
// Conditions capturing only `this`, references, handles or numbers are trivially destroyed and are fine.
template <class F>
WaitAwaiter Until(F&& condition) {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "Until: a temporary condition that owns resources is destroyed twice by GCC 12 inside co_await; "
                "store it in a named variable and pass that");
  return UntilCondition(std::function<bool()>(std::forward<F>(condition)));
}

// Identifies a running sequence so it can be stopped. Reads true while the sequence runs and false once it
// has ended, been stopped or its world has gone.
struct SequenceHandle {
  uint64_t id = 0;
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0 && SlotTable::Get(slot, generation) != nullptr; }
  bool operator==(const SequenceHandle&) const = default;
};

// A wait that comes round every `period` seconds of game time on fixed deadlines: each deadline is the
// previous one plus the period, not the moment the sequence resumed plus the period, so a 0.2 s tick runs
// 300 times a game minute at any frame rate (WaitSeconds would lose the part of a frame it overshoots each
// time). The first deadline is one period after the first wait. A late frame catches up one tick per frame.
//
//   Periodic tick(0.2f);
//   for (;;) { co_await tick; Think(); }
class Periodic {
 public:
  explicit Periodic(float period) : period_(period > 0 ? period : 1e-4f) {}
  struct Awaiter {
    Periodic* p;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{this}; }
  float period() const { return period_; }
  // Starts counting again from the next wait (after a pause the caller does not want caught up).
  void Restart() { started_ = false; }

 private:
  double period_;
  double next_ = 0;
  bool started_ = false;
};

}  // namespace hc
