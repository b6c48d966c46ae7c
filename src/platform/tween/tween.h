#pragma once
// A handle to one running tween of a world's Tweens service. Options are set fluently right after the tween is
// made (they apply from its first step), for example
//   world.Service<hc::Tweens>().Move(coin, hero.position(), 0.4f).SetEase(hc::Ease::InQuart).OnComplete(pay);
// A handle is only a number: it stays safe to use after the tween ended (IsActive() then reads false and the
// calls do nothing) and after its world is gone.
#include <cstdint>
#include <functional>

#include "platform/math.h"
#include "platform/tween/easing.h"

namespace hc {

class Tweens;
namespace tween_detail {
struct Record;
}

enum class LoopType : uint8_t {
  Restart,      // every loop plays from the start value again
  Yoyo,         // every second loop plays backwards
  Incremental,  // every loop continues from where the last one ended (sequences restart instead)
};

class Tween {
 public:
  Tween() = default;

  // Options. Ease defaults to OutQuad for tweens (Linear for shakes and sequences).
  Tween& SetEase(Ease ease);
  // Seconds before the tween starts; its start value is read when the delay is over.
  Tween& SetDelay(float seconds);
  // Number of plays; -1 loops until killed. Counts below -1 or 0 play once.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Runs once, after the last loop, and not at all when the tween is killed or its target is destroyed.
  Tween& OnComplete(std::function<void()> fn);
  // Runs after every step that changed the target.
  Tween& OnUpdate(std::function<void()> fn);
  // The end value is an offset from the start value (a rotation applied after the start rotation).
  Tween& SetRelative(bool relative = true);
  // Start from this value instead of the current one; the target takes it at once. The value must match the
  // tween's kind (a position for a move, an angle or rotation for a rotate, a number for one axis...).
  Tween& From(float value);
  Tween& From(const Vec2& value);
  Tween& From(const Vec3& value);  // Euler degrees for a rotate
  Tween& From(const Color& value);
  Tween& From(const Quat& value);
  // Advance with real time instead of game time, so the tween runs while the game is paused (time scale 0).
  Tween& SetUnscaled(bool unscaled = true);

  // Control. A tween inside a sequence is driven by the sequence: only Kill applies to it (it then drops out).
  void Pause();
  void Play();
  // Ends the tween where it stands; with complete=true it jumps to its end first (see Complete).
  void Kill(bool complete = false);
  // Jumps to the end (for endless loops: the end of the current loop), runs OnComplete and ends the tween.
  void Complete();
  // Not yet ended (paused counts as active).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds of one loop (of the whole content, for a sequence), without delay.
  float Duration() const;

  bool operator==(const Tween& o) const = default;

 protected:
  friend class Tweens;
  Tween(uint32_t system, uint32_t systemGeneration, uint32_t index, uint32_t generation)
      : system_(system), systemGeneration_(systemGeneration), index_(index), generation_(generation) {}
  // The service and record behind the handle, both null once either is gone.
  Tweens* system() const;
  tween_detail::Record* record() const;

  uint32_t system_ = 0;
  uint32_t systemGeneration_ = 0;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace hc
