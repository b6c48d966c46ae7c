/*
 * Animates scene objects and plain values over time. The making methods fill a pooled record, list
 * it in running_ and hand out a handle of indices and generations. Each AfterUpdate advances the
 * tweens that have no parent and passes their position to Goto, which waits out the delay, reads
 * the start values on the first step, then writes a value through Apply or, for a sequence, moves
 * the entries through MoveContent, which calls Goto again. Ending a tween only marks it Dead;
 * Compact frees it after the pass, so code still on the stack keeps its record. Callbacks may end
 * the tween in hand, hence the repeated Alive checks.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/guarded.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/tween/tween_shake.h"
#include "platform/world.h"

namespace hc {

using tween_detail::Child;
using tween_detail::Kind;
using tween_detail::kNoParent;
using tween_detail::State;

namespace {

// Handles name their service by an entry of this table, so a handle that outlives its world reads as empty.
struct SystemSlot {
  // Null while the slot waits on the free list, and in the unused entry 0.
  Tweens* ptr = nullptr;
  // Raised when the service in this slot is destroyed, so handles made before that stop matching.
  uint32_t generation = 1;
};
std::vector<SystemSlot>& Systems() {
  static std::vector<SystemSlot> table(1);  // entry 0 is never used: a zero handle is empty
  return table;
}
// Slots given back by destroyed services; the constructor takes one from here before it grows the
// table.
std::vector<uint32_t>& FreeSystems() {
  static std::vector<uint32_t> list;
  return list;
}

// Game time arrives as float frame deltas, so a timeline summed from them lands a hair short of (or past) a
// tween's end; within this much of a loop's end counts as there (a little more for very long loops).
double Eps(double length) { return kTimeEpsilon + 1e-6 * length; }

// Negative, NaN and infinite times become 0, and a tween of no length jumps to its end once its
// delay is over.
float SafeSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.0f; }

// Exact at both ends, so a finished tween holds its end value to the bit.
Vec4 Lerp(const Vec4& a, const Vec4& b, float e) {
  if (e == 0) return a;
  if (e == 1) return b;
  return a * (1 - e) + b * e;
}

// Kinds that read and write a scene object through the record's target. The others use get and
// set, or write nothing themselves.
bool IsObjectKind(Kind k) { return k != Kind::Value && k != Kind::Alpha && k != Kind::Call && k != Kind::Sequence; }

// Where a timeline position falls: which loop, how far into it, and whether it is the end of the last loop.
struct LoopPoint {
  int64_t loop = 0;
  double at = 0;
  bool atEnd = false;
};

// A negative `loops` means endless. With length 2 and 3 loops, local 5 is loop 2 at 1. Local 6
// would be loop 3, past the last, so it comes back as loop 2 at 2 with atEnd set. An inner
// boundary belongs to the loop that begins there: local 4 is loop 2 at 0, not loop 1 at 2.
LoopPoint Locate(double local, double length, int loops) {
  LoopPoint p;
  // Without a length there is nothing to divide by, so any position counts as the end of the last
  // loop.
  if (length <= 0) {
    p.loop = std::max(loops, 1) - 1;
    p.atEnd = true;
    return p;
  }
  double eps = Eps(length);
  double k = std::floor((local + eps) / length);
  if (loops >= 0 && k >= loops) {
    p.loop = loops - 1;
    p.at = length;
    p.atEnd = true;
    return p;
  }
  p.loop = static_cast<int64_t>(k);
  // The eps above can push k to the next loop while local is still a hair short of it; the clamp
  // turns that small negative remainder into 0.
  p.at = std::clamp(local - k * length, 0.0, length);
  if (p.at < eps) p.at = 0;  // likewise at a loop's start (a yoyo sequence playing back lands there)
  return p;
}

// A turn in degrees brought to (-180, 180]; a half turn (within float noise of one) goes the positive way, so
// turning to 180 and then to 360 spins a full turn instead of swinging back.
float ShortTurn(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -179.99f) d += 360.0f;
  return d;
}

// Along the shorter arc between the start and end rotations (continued loop after loop when incremental).
Quat SlerpStep(const tween_detail::Record& r, int64_t loop, float e) {
  Quat a = r.qStart, b = r.qEnd;
  if (r.loopType == LoopType::Incremental && loop > 0) {
    // The step is taken in the start's own frame and scaled by its angle, because a slerp covers
    // only the one arc from start to end. With a start of 0 and an end of 30 degrees, loop 2 runs
    // from 60 to 90.
    Quat step = glm::inverse(glm::normalize(r.qStart)) * glm::normalize(r.qEnd);
    float angle = glm::angle(step);
    Vec3 axis = glm::axis(step);
    a = glm::normalize(r.qStart * glm::angleAxis(angle * static_cast<float>(loop), axis));
    b = glm::normalize(r.qStart * glm::angleAxis(angle * static_cast<float>(loop + 1), axis));
  }
  if (e == 0) return a;
  if (e == 1) return b;
  return glm::normalize(glm::slerp(glm::normalize(a), glm::normalize(b), e));
}

void Call(std::function<void()>& fn, const ObjectRef& owner) {
  if (fn) GuardedFor(owner, "tween callback", fn);
}

}  // namespace

// --- the service ---

Tweens::Tweens(World& world) : world_(world) {
  auto& table = Systems();
  auto& freeList = FreeSystems();
  if (!freeList.empty()) {
    slot_ = freeList.back();
    freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(table.size());
    table.emplace_back();
  }
  table[slot_].ptr = this;
}

Tweens::~Tweens() {
  auto& table = Systems();
  table[slot_].ptr = nullptr;
  // The slot will be used again, so the generation must change here for old handles to fail in
  // Resolve instead of reaching the next service.
  ++table[slot_].generation;
  FreeSystems().push_back(slot_);
}

// Null for an empty handle, a slot out of range or a service that has since been destroyed.
Tweens* Tweens::Resolve(uint32_t slot, uint32_t generation) {
  auto& table = Systems();
  if (slot == 0 || slot >= table.size() || table[slot].generation != generation) return nullptr;
  return table[slot].ptr;
}

// Dead records are found too, since they keep their generation until they are freed; a caller that
// needs a live tween must also test the state.
Tweens::Record* Tweens::Find(uint32_t index, uint32_t generation) {
  if (index >= records_.size()) return nullptr;
  Record& r = records_[index];
  if (r.generation != generation || r.state == State::Free) return nullptr;
  return &r;
}

// There is no bounds check, so the index must already be known to lie within records_.
bool Tweens::Alive(uint32_t index, uint32_t generation) const {
  const Record& r = records_[index];
  return r.generation == generation && r.state == State::Alive;
}

Tween Tweens::HandleOf(uint32_t index) {
  return Tween(slot_, Systems()[slot_].generation, index, records_[index].generation);
}

// `owned` ties the tween's life to its target: once that is gone, the tween ends without its
// callback. `running` is false for a call inside a sequence, which is stepped by its parent and
// needs no entry in running_.
uint32_t Tweens::NewRecord(Kind kind, ObjectRef target, bool owned, float duration, bool running) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = records_.Add();
  }
  Record& r = records_[index];
  // Everything but the generation and the capacity of the lists starts over.
  r.state = State::Alive;
  r.kind = kind;
  r.axis = 0;
  r.valueSize = 0;
  r.ease = (kind == Kind::ShakePosition || kind == Kind::ShakeRotation || kind == Kind::Sequence) ? Ease::Linear
                                                                                                : defaultEase_;
  r.loopType = LoopType::Restart;
  r.relative = r.unscaled = r.paused = r.started = r.hasFrom = r.atEnd = r.euler = false;
  r.owned = owned;
  r.loops = 1;
  r.duration = SafeSeconds(duration);
  r.delay = 0;
  // -1 means that no step has been taken. SetFrom and the methods that fill a sequence refuse to
  // work once this is 0 or more.
  r.position = -1;
  r.target = target;
  r.parent = kNoParent;
  r.parentGeneration = 0;
  r.start = r.end = Vec4{0};
  r.qStart = r.qEnd = kIdentityQuat;
  r.contentEnd = r.lastAt = 0;
  r.seqLoop = 0;
  // Before an entry placed at 0, so the first move of the content always counts as forward.
  r.seqTime = -1;
  if (running) running_.push_back({index, r.generation});
  return index;
}

// Frees the entries of a sequence with it, because Compact drops them from running_ without
// freeing them. The generation test passes over an entry whose record was freed already and may
// now hold another tween. Raising the generation empties the handles still held elsewhere.
void Tweens::Free(uint32_t index) {
  Record& r = records_[index];
  if (r.state == State::Free) return;
  for (const Child& c : r.children)
    if (c.index < records_.size() && records_[c.index].generation == c.generation) Free(c.index);
  r.state = State::Free;
  ++r.generation;
  r.onComplete = nullptr;
  r.onUpdate = nullptr;
  r.get = nullptr;
  r.set = nullptr;
  r.target.Reset();
  r.shake.clear();
  r.children.clear();
  free_.push_back(index);
}

// Slides the surviving entries down in their old order. AfterUpdate calls this after its loop, not
// within it, because the loop steps through running_ by index and removing entries would make it
// skip some.
void Tweens::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < running_.size(); ++i) {
    Entry e = running_[i];
    Record& r = records_[e.index];
    if (r.generation != e.generation || r.state == State::Free) continue;
    if (r.parent != kNoParent) continue;  // now driven by its sequence, which frees it
    if (r.state == State::Dead) {
      Free(e.index);
      continue;
    }
    running_[kept++] = e;
  }
  running_.resize(kept);
}

// --- making tweens ---

Tween Tweens::MakeObjectTween(Kind kind, SceneObject& o, float duration) {
  return HandleOf(NewRecord(kind, o.handle(), true, duration, true));
}

Tween Tweens::Move(SceneObject& o, const Vec3& to, float duration) {
  Tween t = MakeObjectTween(Kind::Move, o, duration);
  records_[t.index_].end = Vec4(to, 0);
  return t;
}

Tween Tweens::LocalMove(SceneObject& o, const Vec3& to, float duration) {
  Tween t = MakeObjectTween(Kind::LocalMove, o, duration);
  records_[t.index_].end = Vec4(to, 0);
  return t;
}

Tween Tweens::LocalMoveAxis(SceneObject& o, Axis axis, float to, float duration) {
  Tween t = MakeObjectTween(Kind::LocalMoveAxis, o, duration);
  Record& r = records_[t.index_];
  r.axis = static_cast<uint8_t>(axis);
  r.end = Vec4(to, 0, 0, 0);
  return t;
}

// One of `to` and `eulerTo` must be set; `to` wins if both are. Target angles are kept as angles,
// since Startup needs them to choose the way each axis turns.
Tween Tweens::MakeRotation(tween_detail::Kind kind, SceneObject& o, const Quat* to, const Vec3* eulerTo,
                           float duration) {
  Tween t = MakeObjectTween(kind, o, duration);
  Record& r = records_[t.index_];
  if (to) {
    r.qEnd = *to;  // normalised by the object when set, as a direct set would
  } else {
    r.euler = true;
    r.end = Vec4(*eulerTo, 0);
  }
  return t;
}

Tween Tweens::Rotate(SceneObject& o, const Quat& to, float duration) {
  return MakeRotation(Kind::Rotate, o, &to, nullptr, duration);
}
Tween Tweens::Rotate(SceneObject& o, const Vec3& eulerTo, float duration) {
  return MakeRotation(Kind::Rotate, o, nullptr, &eulerTo, duration);
}
Tween Tweens::LocalRotate(SceneObject& o, const Quat& to, float duration) {
  return MakeRotation(Kind::LocalRotate, o, &to, nullptr, duration);
}
Tween Tweens::LocalRotate(SceneObject& o, const Vec3& eulerTo, float duration) {
  return MakeRotation(Kind::LocalRotate, o, nullptr, &eulerTo, duration);
}

Tween Tweens::Scale(SceneObject& o, float to, float duration) { return Scale(o, Vec3{to}, duration); }

Tween Tweens::Scale(SceneObject& o, const Vec3& to, float duration) {
  Tween t = MakeObjectTween(Kind::Scale, o, duration);
  records_[t.index_].end = Vec4(to, 0);
  return t;
}

// The whole path is drawn here and not at the first step, so the order in which shakes are made
// decides which random numbers they get. The duration is cleaned just as NewRecord does it, so the
// number of offsets matches the time played.
Tween Tweens::MakeShake(Kind kind, SceneObject& o, float duration, const Vec3& strength, int vibrato,
                        float randomness, bool fadeOut) {
  Tween t = MakeObjectTween(kind, o, duration);
  BuildShakeOffsets(records_[t.index_].shake, world_.cosmeticRandom(), SafeSeconds(duration), strength, vibrato, randomness,
                    fadeOut);
  return t;
}

Tween Tweens::ShakePosition(SceneObject& o, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return MakeShake(Kind::ShakePosition, o, duration, Vec3{strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakePosition(SceneObject& o, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  return MakeShake(Kind::ShakePosition, o, duration, strength, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(SceneObject& o, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return MakeShake(Kind::ShakeRotation, o, duration, Vec3{strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::ShakeRotation(SceneObject& o, float duration, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
  return MakeShake(Kind::ShakeRotation, o, duration, strength, vibrato, randomness, fadeOut);
}

// A null owner is allowed and leaves the tween tied to nothing. An owner that was set but no
// longer exists gives an empty handle and no record.
Tween Tweens::MakeValue(ObjectRef owner, Kind kind, uint8_t size, std::function<Vec4()> get,
                        std::function<void(const Vec4&)> set, const Vec4& to, float duration) {
  if (!owner.IsNull() && !owner) return {};  // what it would change is already gone
  uint32_t index = NewRecord(kind, owner, !owner.IsNull(), duration, true);
  Record& r = records_[index];
  r.valueSize = size;
  r.get = std::move(get);
  r.set = std::move(set);
  r.end = to;
  return HandleOf(index);
}

// The typed functions are wrapped to work on a Vec4 with the spare components at 0, so a single
// code path animates every value type. The size passed on lets SetFrom refuse a start value of
// another width.
Tween Tweens::To(ObjectRef owner, std::function<float()> get, std::function<void(const float&)> set, float to,
                 float duration) {
  if (!get || !set) {
    log::Error("A value tween needs both a getter and a setter; nothing was started");
    return {};
  }
  return MakeValue(
      owner, Kind::Value, 1, [g = std::move(get)] { return Vec4(g(), 0, 0, 0); },
      [s = std::move(set)](const Vec4& v) { s(v.x); }, Vec4(to, 0, 0, 0), duration);
}

Tween Tweens::To(ObjectRef owner, std::function<Vec2()> get, std::function<void(const Vec2&)> set, const Vec2& to,
                 float duration) {
  if (!get || !set) {
    log::Error("A value tween needs both a getter and a setter; nothing was started");
    return {};
  }
  return MakeValue(
      owner, Kind::Value, 2, [g = std::move(get)] { return Vec4(g(), 0, 0); },
      [s = std::move(set)](const Vec4& v) { s(Vec2(v)); }, Vec4(to, 0, 0), duration);
}

Tween Tweens::To(ObjectRef owner, std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                 float duration) {
  if (!get || !set) {
    log::Error("A value tween needs both a getter and a setter; nothing was started");
    return {};
  }
  return MakeValue(
      owner, Kind::Value, 3, [g = std::move(get)] { return Vec4(g(), 0); },
      [s = std::move(set)](const Vec4& v) { s(Vec3(v)); }, Vec4(to, 0), duration);
}

namespace {
Vec4 Pack(const hc::Color& c) { return {c.r, c.g, c.b, c.a}; }
hc::Color Unpack(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

Tween Tweens::To(ObjectRef owner, std::function<hc::Color()> get, std::function<void(const hc::Color&)> set,
                 const hc::Color& to, float duration) {
  if (!get || !set) {
    log::Error("A colour tween needs both a getter and a setter; nothing was started");
    return {};
  }
  return MakeValue(
      owner, Kind::Value, 4, [g = std::move(get)] { return Pack(g()); },
      [s = std::move(set)](const Vec4& v) { s(Unpack(v)); }, Pack(to), duration);
}

Tween Tweens::Fade(ObjectRef owner, std::function<hc::Color()> get, std::function<void(const hc::Color&)> set,
                   float alpha, float duration) {
  if (!get || !set) {
    log::Error("A fade needs both a getter and a setter; nothing was started");
    return {};
  }
  // The target alpha travels in x: Startup copies the current w into start.x, and Apply puts the
  // result back into w. The size is 1 although the getter returns a whole colour.
  return MakeValue(
      owner, Kind::Alpha, 1, [g = std::move(get)] { return Pack(g()); },
      [s = std::move(set)](const Vec4& v) { s(Unpack(v)); }, Vec4(alpha, 0, 0, 0), duration);
}

// Begins with no length, which grows as entries are added. They have to be added before the first
// step, as later ones are refused.
TweenSequence Tweens::Sequence(ObjectRef owner) {
  if (!owner.IsNull() && !owner) return {};
  return TweenSequence(HandleOf(NewRecord(Kind::Sequence, owner, !owner.IsNull(), 0, true)));
}

// --- ending ---

void Tweens::EndSilently(uint32_t index) {
  Record& r = records_[index];
  if (r.state != State::Alive) return;
  r.state = State::Dead;
  needsCompact_ = true;
  for (const Child& c : r.children)
    if (Alive(c.index, c.generation)) EndSilently(c.index);
}

void Tweens::Finish(uint32_t index) {
  Record& r = records_[index];
  if (r.state != State::Alive) return;
  // Ended before its callback runs, so the callback may start, kill or query anything (itself included).
  std::function<void()> done = std::move(r.onComplete);
  r.onComplete = nullptr;
  ObjectRef owner = r.target;
  EndSilently(index);
  Call(done, owner);
}

// Tweens inside a sequence are passed over, even when they have this target, since their sequence
// decides when they end. Completing can run callbacks that start tweens, so the count is fixed
// first and each entry is copied: running_ may grow and move meanwhile. Those new tweens are not
// touched.
int Tweens::Kill(ObjectRef target, bool complete) {
  int count = 0;
  size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry e = running_[i];
    if (!Alive(e.index, e.generation)) continue;
    Record& r = records_[e.index];
    if (r.parent != kNoParent || r.target.IsNull() || !(r.target == target)) continue;
    ++count;
    if (complete)
      CompleteTween(e.index);
    else
      EndSilently(e.index);
  }
  return count;
}

// Entries end along with their sequence, and no completion callback runs.
void Tweens::KillAll() {
  for (const Entry& e : running_)
    if (Alive(e.index, e.generation) && records_[e.index].parent == kNoParent) EndSilently(e.index);
}

size_t Tweens::activeCount() const {
  size_t n = 0;
  for (const Entry& e : running_)
    if (Alive(e.index, e.generation) && records_[e.index].parent == kNoParent) ++n;
  return n;
}

// Jumps to the final position, so the end value is written and the callbacks run as in normal
// play. It does nothing for an entry of a sequence. A tween whose owner is gone just ends, as
// there is nothing left to write to.
void Tweens::CompleteTween(uint32_t index) {
  Record& r = records_[index];
  if (r.state != State::Alive || r.parent != kNoParent) return;
  uint32_t gen = r.generation;
  if (r.owned && !r.target) {
    EndSilently(index);
    return;
  }
  if (r.loops < 0) {
    // An endless tween completes at the end of the loop it is in.
    double length = LoopLength(r);
    double local = std::max(r.position - r.delay, 0.0);
    // Turning the current loop into the last one gives Total a finite value. At local 5 with
    // length 2 the tween is in loop 2, so loops becomes 3 and it ends at 6.
    r.loops = length > 0 ? static_cast<int>(Locate(local, length, -1).loop) + 1 : 1;
  }
  Goto(index, Total(r));
  // Goto usually finishes the tween itself on reaching the end; this covers the case where it is
  // still alive afterwards.
  if (Alive(index, gen)) Finish(index);
}

// --- the timeline ---

double Tweens::LoopLength(const Record& r) {
  switch (r.kind) {
    case Kind::Sequence: return r.contentEnd;
    case Kind::Call: return 0;
    default: return r.duration;
  }
}

// The delay counts once, not per loop: a delay of 1, a length of 2 and 3 loops give 7. An endless
// tween gets infinity, so the min in AfterUpdate never holds it back.
double Tweens::Total(const Record& r) {
  double length = LoopLength(r);
  if (r.loops < 0) return length > 0 ? std::numeric_limits<double>::infinity() : r.delay;
  return r.delay + length * r.loops;
}

// Runs once, on the first step past the delay, so the tween starts from where its target is then
// and not from where it was when the tween was made. A start given through SetFrom is kept.
// Relative ends are made absolute here, which must not happen twice.
void Tweens::Startup(uint32_t index) {
  Record& r = records_[index];
  SceneObject* o = IsObjectKind(r.kind) ? r.target.get() : nullptr;
  if (!r.hasFrom) {
    switch (r.kind) {
      case Kind::Move: r.start = Vec4(o->position(), 0); break;
      case Kind::LocalMove:
      case Kind::ShakePosition: r.start = Vec4(o->localPosition(), 0); break;
      case Kind::LocalMoveAxis: r.start = Vec4(o->localPosition()[r.axis], 0, 0, 0); break;
      case Kind::Scale: r.start = Vec4(o->localScale(), 0); break;
      case Kind::Rotate: r.qStart = o->rotation(); break;
      case Kind::LocalRotate:
      case Kind::ShakeRotation: r.qStart = o->localRotation(); break;
      case Kind::Value: r.start = r.get(); break;
      case Kind::Alpha: r.start = Vec4(r.get().w, 0, 0, 0); break;
      case Kind::Call:
      case Kind::Sequence: break;
    }
  }
  Record& s = records_[index];  // the getter above is game code; the record stays in place regardless
  if (s.state != State::Alive) return;
  if (s.euler) {
    if (!s.hasFrom) s.start = Vec4(EulerFromQuat(s.qStart), 0);
    Vec3 from(s.start), to(s.end);
    // Each axis takes its short way. From 350 to 10 the difference of -340 becomes +20, so the end
    // is 370 and the angles climb through 360 instead of running all the way back. A relative turn
    // is kept whole, so 720 makes two full turns.
    Vec3 turn = s.relative ? to : Vec3{ShortTurn(to.x - from.x), ShortTurn(to.y - from.y), ShortTurn(to.z - from.z)};
    s.end = Vec4(from + turn, 0);
    // The exact end is what setting the target angles directly gives.
    s.qEnd = QuatFromEuler(s.relative ? from + turn : to);
  } else if (s.relative) {
    // Multiplying on the right applies the turn in the object's own frame at the start.
    if (s.kind == Kind::Rotate || s.kind == Kind::LocalRotate)
      s.qEnd = s.qStart * s.qEnd;
    else if (s.kind != Kind::ShakePosition && s.kind != Kind::ShakeRotation)
      s.end = s.start + s.end;
  }
  // Endless repeats of nothing would have no end to reach, so such a tween plays once and
  // completes.
  if (s.loops < 0 && LoopLength(s) <= 0) s.loops = 1;
  s.started = true;
}

// Writes the value for one loop and a fraction of it that Goto has already mirrored for yoyo.
// Results are worked out from the stored start and end and not from the last value written, so
// jumping to a position gives the same result as playing up to it.
void Tweens::Apply(uint32_t index, int64_t loop, float fraction) {
  Record& r = records_[index];
  float e = Evaluate(r.ease, fraction);
  SceneObject* o = IsObjectKind(r.kind) ? r.target.get() : nullptr;
  if (IsObjectKind(r.kind) && !o) return;
  switch (r.kind) {
    case Kind::Move:
    case Kind::LocalMove:
    case Kind::LocalMoveAxis:
    case Kind::Scale:
    case Kind::Value:
    case Kind::Alpha: {
      Vec4 a = r.start, b = r.end;
      // Each further loop moves both ends by one whole step: from 0 to 5, loop 2 runs from 10 to
      // 15.
      if (r.loopType == LoopType::Incremental && loop > 0) {
        Vec4 step = r.end - r.start;
        a = r.start + step * static_cast<float>(loop);
        b = r.start + step * static_cast<float>(loop + 1);
      }
      Vec4 v = Lerp(a, b, e);
      switch (r.kind) {
        case Kind::Move: o->SetPosition(Vec3(v)); break;
        case Kind::LocalMove: o->SetLocalPosition(Vec3(v)); break;
        case Kind::LocalMoveAxis: {
          // The current position is read again so that only one axis changes, which lets tweens of
          // different axes run on the same object together.
          Vec3 p = o->localPosition();
          p[r.axis] = v.x;
          o->SetLocalPosition(p);
          break;
        }
        case Kind::Scale: o->SetLocalScale(Vec3(v)); break;
        case Kind::Value: r.set(v); break;
        case Kind::Alpha: {
          // The colour is read anew on each step, so changes made to its other channels during the
          // fade are kept.
          Vec4 c = r.get();
          c.w = v.x;
          records_[index].set(c);
          break;
        }
        default: break;
      }
      break;
    }
    case Kind::Rotate:
    case Kind::LocalRotate: {
      Quat q;
      if (r.euler) {
        // Angle by angle: a single-axis turn follows the same arc as a slerp, and a half turn has a direction.
        Vec4 step = r.end - r.start;
        bool shifted = r.loopType == LoopType::Incremental && loop > 0;
        Vec4 a = shifted ? r.start + step * static_cast<float>(loop) : r.start;
        Vec4 b = shifted ? r.start + step * static_cast<float>(loop + 1) : r.end;
        // The ends use the stored rotations, because going through angles and back could differ
        // slightly from the exact start or target.
        if (e == 0 && !shifted)
          q = r.qStart;
        else if (e == 1 && !shifted)
          q = r.qEnd;
        else
          q = QuatFromEuler(Vec3(Lerp(a, b, e)));
      } else {
        q = SlerpStep(r, loop, e);
      }
      if (r.kind == Kind::Rotate)
        o->SetRotation(q);
      else
        o->SetLocalRotation(q);
      break;
    }
    case Kind::ShakePosition: {
      Vec3 start(r.start);
      // Offsets are added to the stored start and not to the current position, so they do not pile
      // up, and both ends land on the start itself.
      o->SetLocalPosition(e == 0 || e == 1 ? start : start + ShakeOffsetAt(r.shake, e));
      break;
    }
    case Kind::ShakeRotation:
      o->SetLocalRotation(e == 0 || e == 1 ? r.qStart : r.qStart * QuatFromEuler(ShakeOffsetAt(r.shake, e)));
      break;
    case Kind::Call:
    case Kind::Sequence: break;
  }
}

// Brings each entry to where it belongs when the sequence stands at `to`. A `to` of -1 lies before
// every entry and so rewinds them all. It stops as soon as a callback ends the sequence, and
// seqTime is then left as it was.
void Tweens::MoveContent(uint32_t index, double from, double to) {
  uint32_t gen = records_[index].generation;
  size_t n = records_[index].children.size();
  // The timeline is summed from float frame deltas: an entry counts as reached within a hair of its start.
  double eps = Eps(records_[index].contentEnd);
  for (size_t k = 0; k < n; ++k) {
    // Forward in placing order, backward in reverse, so overlapping entries hand over in time order.
    size_t i = to >= from ? k : n - 1 - k;
    Child c = records_[index].children[i];
    if (!Alive(c.index, c.generation)) continue;
    // For an entry at 1 lasting 0.5, a `to` of 0.4 gives -1 (not reached), 1.2 gives 0.2 and 3
    // gives 0.5, its end.
    double p = to + eps < c.at ? -1.0 : std::clamp(to - c.at, 0.0, c.total);
    // Entries already there are left alone, so one that has finished does not write its end value
    // on every step and overrule a later entry on the same object.
    if (p == records_[c.index].position) continue;
    Goto(c.index, p);
    if (!Alive(index, gen)) return;
  }
  records_[index].seqTime = to;
}

// Puts a tween at an absolute position, delay included, in either direction. The position is
// stored only after the values are written, and completion is reported only when the end is newly
// reached. Each call that may run game code is followed by a check that this same tween is still
// alive.
void Tweens::Goto(uint32_t index, double position) {
  Record& r = records_[index];
  uint32_t gen = r.generation;
  if (r.state != State::Alive) return;
  if (r.owned && !r.target) {
    EndSilently(index);
    return;
  }
  if (position < r.delay) {
    // Still waiting, or wound back by a looping sequence to before this entry: show the start again.
    if (r.started && r.position >= r.delay) {
      if (r.kind == Kind::Sequence) {
        MoveContent(index, r.seqTime, -1);
        if (!Alive(index, gen)) return;
        r.seqLoop = 0;
      } else if (r.kind != Kind::Call) {
        Apply(index, 0, 0);
        if (!Alive(index, gen)) return;
      }
    }
    r.position = position;
    // Clearing this lets the completion callback run again the next time the sequence plays over
    // this entry.
    r.atEnd = false;
    return;
  }
  if (!r.started) {
    Startup(index);
    if (!Alive(index, gen)) return;
  }
  double length = LoopLength(r);
  LoopPoint at = Locate(position - r.delay, length, r.loops);
  float fraction = at.atEnd || length <= 0 ? 1.0f : static_cast<float>(at.at / length);
  // Odd yoyo loops run backwards, so a yoyo with 2 loops ends in loop 1 at fraction 1 - 1 = 0,
  // back at its start.
  if (r.loopType == LoopType::Yoyo && (at.loop & 1)) fraction = 1 - fraction;

  if (r.kind == Kind::Sequence) {
    float e = Evaluate(r.ease, fraction);
    // The ease bends the time of the whole sequence. At e = 1 the exact length is used, so
    // rounding cannot leave the last entry short.
    double target = e == 1 ? length : e * length;
    if (at.loop > r.seqLoop) {
      bool wasBackwards = r.loopType == LoopType::Yoyo && (r.seqLoop & 1);
      // The loop being left is played to its own end first, or entries near that end would be
      // skipped when a frame crosses the boundary. For a backward yoyo loop that end is 0.
      MoveContent(index, r.seqTime, wasBackwards ? 0 : length);
      if (!Alive(index, gen)) return;
      if (r.loopType != LoopType::Yoyo) {
        // Restart: wind everything back to before the first entry (so calls at 0 run again), then replay.
        MoveContent(index, length, -1);
        if (!Alive(index, gen)) return;
      }
      r.seqLoop = at.loop;
    } else if (at.loop < r.seqLoop) {
      r.seqLoop = at.loop;
    }
    MoveContent(index, r.seqTime, target);
  } else {
    Apply(index, at.loop, fraction);
  }
  if (!Alive(index, gen)) return;
  // Read only now, after the content has moved, and compared below so that a tween resting at its
  // end does not complete again.
  bool wasAtEnd = r.atEnd;
  r.position = position;
  r.atEnd = at.atEnd;

  if (r.onUpdate) {
    // The function is moved out while it runs, so it can set a new onUpdate without destroying
    // itself in mid-call. It goes back only if the record still belongs to this tween and no new
    // function was set.
    std::function<void()> fn = std::move(r.onUpdate);
    r.onUpdate = nullptr;
    fn();
    Record& again = records_[index];
    if (again.generation == gen && again.state != State::Free && !again.onUpdate) again.onUpdate = std::move(fn);
    if (!Alive(index, gen)) return;
  }
  if (at.atEnd && !wasAtEnd) {
    if (r.parent == kNoParent) {
      Finish(index);
    } else if (r.onComplete) {
      // Inside a sequence the entry stays, and runs its callback again on every loop of the sequence.
      std::function<void()> fn = std::move(r.onComplete);
      r.onComplete = nullptr;
      // Called directly, so a fault here reaches the guard around the outermost tween and stops
      // the whole sequence.
      fn();
      Record& again = records_[index];
      if (again.generation == gen && again.state != State::Free && !again.onComplete)
        again.onComplete = std::move(fn);
    }
  }
}

// One frame step. Each tween moves by its own clock, scaled or unscaled, and is held at its total
// length. Tweens whose owner is gone end here without a callback, even while paused.
void Tweens::AfterUpdate() {
  const Time& time = world_.time();
  // Tweens made by callbacks during this pass are appended past `n` and start with the next frame.
  size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry e = running_[i];
    if (!Alive(e.index, e.generation)) continue;
    Record& r = records_[e.index];
    // Entries are moved by their sequence. Their own paused and unscaled flags are read only below
    // this point, so they play no part there.
    if (r.parent != kNoParent) continue;
    if (r.owned && !r.target) {
      EndSilently(e.index);
      continue;
    }
    if (r.paused) continue;
    double dt = r.unscaled ? time.unscaledDeltaTime : time.deltaTime;
    // The -1 of a fresh tween counts as 0, so its first step already includes this frame's time.
    double p = std::min((r.position < 0 ? 0.0 : r.position) + dt, Total(r));
    // With time stopped nothing changes and onUpdate is not called. A fresh tween still passes,
    // since -1 differs from 0, and so shows its start.
    if (p == r.position) continue;
    // A fault in a callback, getter or setter stops that tween only; the frame goes on.
    ObjectRef owner = r.target;  // Goto may add records and move `r`
    if (!GuardedFor(owner, "tween", [&] { Goto(e.index, p); })) EndSilently(e.index);
  }
  Compact();
}

// --- handle operations ---

void Tweens::SetFrom(uint32_t index, int size, const Vec4& v, const Quat* q) {
  Record& r = records_[index];
  if (r.state != State::Alive) return;
  if (r.position >= 0 || r.parent != kNoParent) {
    log::Error("Tween From must be set before the tween's first step; ignored");
    return;
  }
  bool fits = false;
  Vec4 value = v;
  Quat rotation = kIdentityQuat;
  switch (r.kind) {
    case Kind::Move:
    case Kind::LocalMove: fits = size == 3; break;
    case Kind::Scale:
      fits = size == 3 || size == 1;
      // A single number sets the same scale on all three axes.
      if (size == 1) value = Vec4(v.x, v.x, v.x, 0);
      break;
    case Kind::LocalMoveAxis:
    case Kind::Alpha: fits = size == 1; break;
    case Kind::Value: fits = size == r.valueSize; break;
    case Kind::Rotate:
    case Kind::LocalRotate:
      fits = q != nullptr || size == 3;
      rotation = q ? glm::normalize(*q) : QuatFromEuler(Vec3(v));
      value = q ? Vec4(EulerFromQuat(rotation), 0) : v;  // the angles an Euler rotation starts from
      break;
    default: break;
  }
  if (!fits) {
    log::Error("Tween From: the value does not fit this kind of tween; ignored");
    return;
  }
  if (r.kind == Kind::Rotate || r.kind == Kind::LocalRotate) {
    r.qStart = rotation;
    if (r.euler) r.start = value;
  } else {
    r.start = value;
  }
  // Tells Startup to keep this start instead of reading the target's current state.
  r.hasFrom = true;
  if (r.owned && !r.target) return;
  Apply(index, 0, 0);  // the target shows the start at once, not one frame late
}

// Hands a tween that has not yet stepped over to the sequence, which from then on moves, ends and
// frees it. `join` places it beside the entry added last and takes precedence over `at`; a
// negative `at` appends it.
void Tweens::AddToSequence(uint32_t seqIndex, uint32_t seqGeneration, const Tween& t, double at, bool join) {
  if (!Alive(seqIndex, seqGeneration)) return;
  Record& s = records_[seqIndex];
  if (s.position >= 0) {
    log::Error("A sequence takes no new entries once it is running; ignored");
    return;
  }
  Record* c = Resolve(t.system_, t.systemGeneration_) == this ? Find(t.index_, t.generation_) : nullptr;
  if (!c || c->state != State::Alive || t.index_ == seqIndex) {
    log::Error("Only a live tween of the same world can join a sequence; ignored");
    return;
  }
  if (c->parent != kNoParent || c->position >= 0) {
    log::Error("A tween that already runs on its own or in a sequence cannot join another; ignored");
    return;
  }
  // An endless entry would have an infinite total, and nothing could ever follow it.
  if (c->loops < 0) {
    log::Warning("A tween that loops endlessly plays once inside a sequence");
    c->loops = 1;
  }
  c->parent = seqIndex;
  c->parentGeneration = seqGeneration;
  // Appending a tween of 1 second puts it at 0 and the end at 1. Joining one of 2 seconds puts
  // that at 0 too and moves the end to 2, where the next appended entry starts.
  double where = join ? s.lastAt : at >= 0 ? at : s.contentEnd;
  double total = Total(*c);
  // The total is stored as it is now, so delay and loops have to be set on a tween before it
  // joins.
  s.children.push_back({t.index_, t.generation_, where, total});
  s.lastAt = where;
  s.contentEnd = std::max(s.contentEnd, where + total);
  needsCompact_ = true;  // its own entry in the running list goes
}

// Adds a function as an entry of no length, held as the completion callback of its own record. It
// runs each time the sequence reaches it going forward, because rewinding past it clears its
// atEnd.
void Tweens::AddCall(uint32_t seqIndex, uint32_t seqGeneration, std::function<void()> fn, double at) {
  if (!Alive(seqIndex, seqGeneration)) return;
  if (records_[seqIndex].position >= 0) {
    log::Error("A sequence takes no new entries once it is running; ignored");
    return;
  }
  uint32_t index = NewRecord(Kind::Call, {}, false, 0, false);
  Record& c = records_[index];
  c.onComplete = std::move(fn);
  c.parent = seqIndex;
  c.parentGeneration = seqGeneration;
  // Looked up only after NewRecord, which may have added to records_.
  Record& s = records_[seqIndex];
  if (at < 0) at = s.contentEnd;
  s.children.push_back({index, c.generation, at, 0});
  s.lastAt = at;
  // A call placed past the end lengthens the sequence: at 5 in a sequence of 2 seconds, it makes
  // the length 5.
  s.contentEnd = std::max(s.contentEnd, at);
}

void Tweens::AppendInterval(uint32_t seqIndex, uint32_t seqGeneration, double seconds) {
  if (!Alive(seqIndex, seqGeneration)) return;
  Record& s = records_[seqIndex];
  if (s.position >= 0) {
    log::Error("A sequence takes no new entries once it is running; ignored");
    return;
  }
  // Only the end moves. lastAt stays, so a tween joined next still starts with the last entry and
  // not after the gap. Negative or non-finite times add nothing.
  s.contentEnd += SafeSeconds(static_cast<float>(seconds));
}

}  // namespace hc
