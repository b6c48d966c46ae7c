#include "platform/tween/tween.h"

#include <cmath>

#include "platform/tween/tween_record.h"
#include "platform/tween/tweens.h"

namespace hc {

using tween_detail::kNoParent;
using tween_detail::State;

Tweens* Tween::system() const { return Tweens::Resolve(system_, systemGeneration_); }

tween_detail::Record* Tween::record() const {
  Tweens* s = system();
  return s ? s->Find(index_, generation_) : nullptr;
}

namespace {
// A live record. One whose object is gone is over already, though the service ends it only at its next
// step: it reads as ended from the moment the object goes.
tween_detail::Record* Configurable(tween_detail::Record* r) {
  return r && r->state == State::Alive && !(r->owned && !r->target) ? r : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = Configurable(record())) r->ease = ease;
  return *this;
}

// Timing options are fixed once the tween has stepped or has been placed in a sequence (its slot there is
// measured when it is added).
Tween& Tween::SetDelay(float seconds) {
  // A negative, infinite or NaN delay is stored as 0.
  if (auto* r = Configurable(record()); r && r->position < 0 && r->parent == kNoParent)
    r->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* r = Configurable(record()); r && r->position < 0 && r->parent == kNoParent) {
    r->loops = count == -1 || count >= 1 ? count : 1;
    r->loopType = type;
  }
  return *this;
}

// The record holds one completion callback, so a second call replaces the first.
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto* r = Configurable(record())) r->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (auto* r = Configurable(record())) r->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  // Closed once the start value has been read. A tween already placed in a sequence still accepts
  // it, unlike a delay or loop count.
  if (auto* r = Configurable(record()); r && !r->started) r->relative = relative;
  return *this;
}

Tween& Tween::From(float value) {
  // The second argument is the number of components in use, 1 to 4 across the overloads; the
  // quaternion one passes 0 and a pointer instead. A record was just found, so system() can't be
  // null here.
  if (Configurable(record())) system()->SetFrom(index_, 1, Vec4(value, 0, 0, 0), nullptr);
  return *this;
}

Tween& Tween::From(const Vec2& value) {
  if (Configurable(record())) system()->SetFrom(index_, 2, Vec4(value, 0, 0), nullptr);
  return *this;
}

Tween& Tween::From(const Vec3& value) {
  if (Configurable(record())) system()->SetFrom(index_, 3, Vec4(value, 0), nullptr);
  return *this;
}

Tween& Tween::From(const Color& value) {
  if (Configurable(record())) system()->SetFrom(index_, 4, Vec4(value.r, value.g, value.b, value.a), nullptr);
  return *this;
}

Tween& Tween::From(const Quat& value) {
  if (Configurable(record())) system()->SetFrom(index_, 0, Vec4(0), &value);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* r = Configurable(record())) r->unscaled = unscaled;
  return *this;
}

void Tween::Pause() {
  if (auto* r = Configurable(record()); r && r->parent == kNoParent) r->paused = true;
}

void Tween::Play() {
  if (auto* r = Configurable(record()); r && r->parent == kNoParent) r->paused = false;
}

void Tween::Kill(bool complete) {
  auto* r = Configurable(record());
  if (!r) return;
  // A tween inside a sequence ends silently even when complete is true.
  if (complete && r->parent == kNoParent)
    system()->CompleteTween(index_);
  else
    system()->EndSilently(index_);
}

void Tween::Complete() {
  if (Configurable(record())) system()->CompleteTween(index_);
}

bool Tween::IsActive() const { return Configurable(record()) != nullptr; }

bool Tween::IsPlaying() const {
  Tweens* s = system();
  auto* r = s ? Configurable(s->Find(index_, generation_)) : nullptr;
  // A tween inside a sequence plays while its sequence (and any sequence around that) does.
  while (r && !r->paused && r->parent != kNoParent) r = Configurable(s->Find(r->parent, r->parentGeneration));
  // The walk stops at the first paused record or at the outermost sequence, so pausing an outer
  // sequence makes every tween nested in it read as not playing. If a parent has ended, r is null
  // and the answer is false.
  return r && !r->paused;
}

// Uses record() directly, without the alive test, and gives 0 once the record can't be found.
float Tween::Duration() const {
  auto* r = record();
  return r ? static_cast<float>(Tweens::LoopLength(*r)) : 0.0f;
}

}  // namespace hc
