#pragma once
// The world's tweens: timed changes of scene objects and of values reached through getters and setters.
// Reached as world.Service<hc::Tweens>().
//
// Frame rule: tweens are stepped once per frame after the behaviours' updates and sequences, with the frame's
// game time (or real time, for unscaled tweens), so time scale 0 freezes them. A tween advances from the next
// step of the service after it was made: made in an Update (or between frames), it already moves by that
// frame's whole delta in the same frame; made inside a tween callback, it moves from the next frame on.
//
// Targets are held as handles and checked every step: a tween whose object (or owner) was destroyed ends
// silently, without its completion callback. Tweens on inactive objects keep running.
#include <functional>
#include <memory>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_record.h"
#include "platform/tween/tween_sequence.h"
#include "platform/world_system.h"

namespace hc {

class World;
class SceneObject;

enum class Axis : uint8_t { X, Y, Z };

class Tweens : public WorldSystem {
 public:
  explicit Tweens(World& world);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Scene objects. Rotations go the short way. To a Quat: along the shorter arc (slerp). To Euler degrees:
  // each angle turns the short way (a half turn goes the positive way, so 180 then 360 spins a full turn), which
  // for a turn about one axis is the same arc; relative Euler turns are taken as given (360 is a full spin).
  Tween Move(SceneObject& o, const Vec3& to, float duration);
  Tween LocalMove(SceneObject& o, const Vec3& to, float duration);
  // One component of the local position; the object's other components stay free for other movers.
  Tween LocalMoveAxis(SceneObject& o, Axis axis, float to, float duration);
  Tween LocalMoveX(SceneObject& o, float to, float duration) { return LocalMoveAxis(o, Axis::X, to, duration); }
  Tween LocalMoveY(SceneObject& o, float to, float duration) { return LocalMoveAxis(o, Axis::Y, to, duration); }
  Tween LocalMoveZ(SceneObject& o, float to, float duration) { return LocalMoveAxis(o, Axis::Z, to, duration); }
  Tween Rotate(SceneObject& o, const Quat& to, float duration);
  Tween Rotate(SceneObject& o, const Vec3& eulerTo, float duration);
  Tween LocalRotate(SceneObject& o, const Quat& to, float duration);
  Tween LocalRotate(SceneObject& o, const Vec3& eulerTo, float duration);
  // Local scale, uniform or per axis.
  Tween Scale(SceneObject& o, float to, float duration);
  Tween Scale(SceneObject& o, const Vec3& to, float duration);
  // Shakes of the local position (strength in units) or local rotation (strength in degrees) that end exactly
  // where they started. `vibrato`: swings per second; `randomness`: 0..180 degrees off the straight swing.
  // The path is drawn from the world's cosmetic random stream when the shake is made (never the gameplay one).
  Tween ShakePosition(SceneObject& o, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
  Tween ShakePosition(SceneObject& o, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
  Tween ShakeRotation(SceneObject& o, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
  Tween ShakeRotation(SceneObject& o, float duration, const Vec3& strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

  // Values reached through a getter and a setter (material colours, image and text colours, group opacity...).
  // `owner` is the object the value belongs to: the tween ends silently once it is destroyed. An empty owner
  // (a default ObjectRef) means the value outlives every object; an owner that is already gone makes nothing.
  Tween To(ObjectRef owner, std::function<float()> get, std::function<void(const float&)> set, float to,
           float duration);
  Tween To(ObjectRef owner, std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to,
           float duration);
  Tween To(ObjectRef owner, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
           float duration);
  Tween To(ObjectRef owner, std::function<hc::Color()> get, std::function<void(const hc::Color&)> set,
           const hc::Color& to, float duration);
  Tween Color(ObjectRef owner, std::function<hc::Color()> get, std::function<void(const hc::Color&)> set,
              const hc::Color& to, float duration) {
    return To(owner, std::move(get), std::move(set), to, duration);
  }
  // The alpha of a colour only; red, green and blue are read fresh every step and left as they are.
  Tween Fade(ObjectRef owner, std::function<hc::Color()> get, std::function<void(const hc::Color&)> set,
             float alpha, float duration);
  // An opacity that is a number of its own (a canvas group's alpha).
  Tween Fade(ObjectRef owner, std::function<float()> get, std::function<void(const float&)> set, float alpha,
             float duration) {
    return To(owner, std::move(get), std::move(set), alpha, duration);
  }

  // An empty sequence to fill (see tween_sequence.h); it ends silently if `owner` is set and destroyed.
  TweenSequence Sequence(ObjectRef owner = {});

  // Ends every tween and sequence whose target or owner is `target` (jumping to the end first when `complete`).
  // Returns how many there were.
  int Kill(ObjectRef target, bool complete = false);
  void KillAll();
  // Tweens and sequences not yet ended, not counting the ones inside sequences.
  size_t activeCount() const;

  // The ease of new tweens (shakes and sequences start Linear).
  void SetDefaultEase(Ease e) { defaultEase_ = e; }
  Ease defaultEase() const { return defaultEase_; }

  void AfterUpdate() override;

 private:
  friend class Tween;
  friend class TweenSequence;
  using Record = tween_detail::Record;

  struct Entry {
    uint32_t index;
    uint32_t generation;
  };
  // Records in fixed blocks: they stay in place while callbacks make new ones, and neighbours share cache lines.
  class Store {
   public:
    Record& operator[](uint32_t i) { return blocks_[i >> kShift][i & kMask]; }
    const Record& operator[](uint32_t i) const { return blocks_[i >> kShift][i & kMask]; }
    uint32_t size() const { return size_; }
    uint32_t Add() {
      if ((size_ & kMask) == 0) blocks_.push_back(std::make_unique<Record[]>(kMask + 1));
      return size_++;
    }

   private:
    static constexpr uint32_t kShift = 8;
    static constexpr uint32_t kMask = (1u << kShift) - 1;
    std::vector<std::unique_ptr<Record[]>> blocks_;
    uint32_t size_ = 0;
  };

  static Tweens* Resolve(uint32_t slot, uint32_t generation);
  Record* Find(uint32_t index, uint32_t generation);
  bool Alive(uint32_t index, uint32_t generation) const;
  Tween HandleOf(uint32_t index);
  uint32_t NewRecord(tween_detail::Kind kind, ObjectRef target, bool owned, float duration, bool running);
  void Free(uint32_t index);
  void Compact();
  Tween MakeObjectTween(tween_detail::Kind kind, SceneObject& o, float duration);
  Tween MakeRotation(tween_detail::Kind kind, SceneObject& o, const Quat* to, const Vec3* eulerTo, float duration);
  Tween MakeShake(tween_detail::Kind kind, SceneObject& o, float duration, const Vec3& strength, int vibrato,
                  float randomness, bool fadeOut);
  Tween MakeValue(ObjectRef owner, tween_detail::Kind kind, uint8_t size, std::function<Vec4()> get,
                  std::function<void(const Vec4&)> set, const Vec4& to, float duration);

  // The timeline.
  static double LoopLength(const Record& r);
  static double Total(const Record& r);
  void Startup(uint32_t index);
  void Goto(uint32_t index, double position);
  void Apply(uint32_t index, int64_t loop, float fraction);
  void MoveContent(uint32_t index, double from, double to);
  void EndSilently(uint32_t index);
  void Finish(uint32_t index);

  // Handle operations.
  void SetFrom(uint32_t index, int size, const Vec4& v, const Quat* q);
  void CompleteTween(uint32_t index);
  void AddToSequence(uint32_t seqIndex, uint32_t seqGeneration, const Tween& t, double at, bool join);
  void AddCall(uint32_t seqIndex, uint32_t seqGeneration, std::function<void()> fn, double at);
  void AppendInterval(uint32_t seqIndex, uint32_t seqGeneration, double seconds);

  World& world_;
  uint32_t slot_ = 0;  // this service's entry in the table that handles resolve through
  Store records_;
  std::vector<uint32_t> free_;
  std::vector<Entry> running_;  // top-level tweens and sequences, in creation order
  bool needsCompact_ = false;
  Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace hc
