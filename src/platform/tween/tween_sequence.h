#pragma once
// A chain of tweens and calls on one timeline, made by Tweens::Sequence():
//   tweens.Sequence(button).Append(tweens.Scale(button, 1.1f, 0.1f)).Append(tweens.Scale(button, 1, 0.15f));
// Append places a tween after everything already in the sequence; Join runs it together with the tween placed
// last; Insert puts it at a time of its own. A tween's start value is read when the sequence reaches it, so
// appended moves chain from where the previous one ended. Set a tween's own options (ease, delay, loops) before
// adding it; a tween that loops endlessly plays once inside a sequence. Content is added before the sequence's
// first step; afterwards it is fixed.
// Inside a sequence a tween follows the sequence's clock: its own pause and unscaled options do not apply.
// Calls added with AppendCallback/InsertCallback run when the timeline reaches them playing forward (again on
// every loop), as do the completion callbacks of the tweens inside. Looping sequences replay their content from the start (Restart, Incremental) or play it
// backwards every second loop (Yoyo).
#include <functional>

#include "platform/tween/tween.h"

namespace hc {

class TweenSequence : public Tween {
 public:
  TweenSequence() = default;

  TweenSequence& Append(Tween t);
  TweenSequence& Join(Tween t);
  TweenSequence& Insert(float atTime, Tween t);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float atTime, std::function<void()> fn);

  // The options of Tween, returning the sequence for further chaining.
  TweenSequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  TweenSequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  TweenSequence& SetLoops(int count, LoopType type = LoopType::Restart) {
    Tween::SetLoops(count, type);
    return *this;
  }
  TweenSequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
  TweenSequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
  TweenSequence& SetUnscaled(bool unscaled = true) { Tween::SetUnscaled(unscaled); return *this; }

 private:
  friend class Tweens;
  explicit TweenSequence(const Tween& t) : Tween(t) {}
};

}  // namespace hc
