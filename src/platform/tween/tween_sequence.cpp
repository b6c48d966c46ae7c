/*
 * Forwards sequence building to the Tweens service, which gets the index and generation and places
 * the content; if the service is gone, the calls do nothing. A time of -1 means no explicit time
 * was given, and the last flag of AddToSequence tells Join from Append.
 */
#include "platform/tween/tween_sequence.h"

#include "platform/tween/tweens.h"

namespace hc {

TweenSequence& TweenSequence::Append(Tween t) {
  if (Tweens* s = system()) s->AddToSequence(index_, generation_, t, -1, false);
  return *this;
}

TweenSequence& TweenSequence::Join(Tween t) {
  if (Tweens* s = system()) s->AddToSequence(index_, generation_, t, -1, true);
  return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, Tween t) {
  // Negative and NaN times become 0, so an explicit time can't be mistaken for -1.
  if (Tweens* s = system()) s->AddToSequence(index_, generation_, t, atTime > 0 ? atTime : 0.0, false);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (Tweens* s = system()) s->AppendInterval(index_, generation_, seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  if (Tweens* s = system()) s->AddCall(index_, generation_, std::move(fn), -1);
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (Tweens* s = system()) s->AddCall(index_, generation_, std::move(fn), atTime > 0 ? atTime : 0.0);
  return *this;
}

}  // namespace hc
