/*
 * Runs coroutines as entries in entries_, each resumed until its next wait. Start takes over a
 * sequence and sends it through Resume, which stamps the wait it stopped on; later Run passes ask
 * Ready about each entry and resume those whose wait is over. Finish destroys a frame and marks
 * its entry done, but entries are erased only when depth_ is back at zero, because callers up the
 * stack still hold indexes and references. now_ points at the caller's clock only during Start or
 * Run, and the awaiters read it there. Plain delayed callbacks live in scheduled_ and go through
 * RunScheduled.
 */
#include "platform/sequence_runner.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/behaviour.h"
#include "platform/guarded.h"
#include "platform/log.h"

namespace hc {

namespace {
WaitAwaiter Make(WaitKind kind, double seconds = 0) {
  WaitAwaiter a;
  a.state.kind = kind;
  a.state.seconds = seconds;
  return a;
}
}  // namespace

WaitAwaiter WaitSeconds(float s) { return Make(WaitKind::GameSeconds, s); }
WaitAwaiter WaitRealSeconds(float s) { return Make(WaitKind::RealSeconds, s); }
WaitAwaiter NextFrame() { return Make(WaitKind::NextFrame); }
WaitAwaiter EndOfFrame() { return Make(WaitKind::EndOfFrame); }
WaitAwaiter NextFixedStep() { return Make(WaitKind::FixedStep); }
WaitAwaiter UntilCondition(std::function<bool()> condition) {
  WaitAwaiter a = Make(WaitKind::Until);
  a.state.predicate = std::move(condition);
  return a;
}

// Once the report returns, the coroutine goes on to its final suspend, so Resume sees it done and
// finishes it like a normal end.
void Sequence::promise_type::unhandled_exception() {
  guarded_detail::ReportBehaviour("timed sequence", ownerRef);
}

// With a period of 0.2 and a first wait at 10.0 the deadline is 10.2; if the sequence resumes at
// 10.25, the next one is 10.4, not 10.45.
void Periodic::Awaiter::await_suspend(Sequence::Handle h) {
  const Time& now = *h.promise().runner->now_;
  p->next_ = p->started_ ? p->next_ + p->period_ : now.time + p->period_;
  p->started_ = true;
  WaitState w;
  w.kind = WaitKind::GameTimeAt;
  w.until = p->next_;
  h.promise().wait = std::move(w);
}

bool Sequence::promise_type::ChildAwaiter::await_suspend(Sequence::Handle parent) {
  auto& p = parent.promise();
  SequenceRunner* runner = p.runner;
  SequenceHandle h = runner->Start(p.owner, std::move(child), *runner->now_);
  // The child has already run to its first wait inside Start. Returning false resumes the parent
  // without suspending it.
  if (!runner->IsRunning(h)) return false;  // finished without waiting: carry on at once
  p.wait = {};
  p.wait.kind = WaitKind::Child;
  p.wait.child = h.id;
  return true;
}

SequenceRunner::~SequenceRunner() { Clear(); }

void SequenceRunner::Clear() {
  // Keeps Finish from compacting under this loop. The size is read again each round, so sequences
  // started by destructors are ended too.
  ++depth_;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].done) Finish(entries_[i]);
  --depth_;
  entries_.clear();
  scheduled_.clear();
}

SequenceHandle SequenceRunner::Start(Behaviour* owner, Sequence seq, const Time& now) {
  Sequence::Handle co = seq.Release();
  if (!co) return {};
  // Start can be called from inside a running sequence, so the outer clock is put back afterwards.
  const Time* saved = now_;
  now_ = &now;
  uint64_t id = nextId_++;
  co.promise().runner = this;
  co.promise().owner = owner;
  co.promise().ownerRef = Handle<Behaviour>(owner);
  uint32_t slot = SlotTable::Acquire(this);
  uint32_t generation = SlotTable::Generation(slot);
  // Appending in id order keeps entries_ sorted, which FindEntry relies on. The slot and
  // generation are copied beforehand, since Resume may finish the entry and release its slot.
  entries_.push_back(Entry{id, Handle<Behaviour>(owner), owner, co, now.frameCount, slot});
  if (owner) ++owner->liveSequences_;
  Resume(entries_.size() - 1);
  now_ = saved;
  return {id, slot, generation};
}

void SequenceRunner::Resume(size_t index) {
  // The entry vector may grow while the coroutine runs (it may start others), so re-find by id after.
  uint64_t id = entries_[index].id;
  Sequence::Handle co = entries_[index].co;
  entries_[index].running = true;
  // While depth_ is raised Compact is not called, so the entry is still there to be found after
  // the coroutine returns.
  ++depth_;
  co.resume();
  --depth_;
  Entry* e = FindEntry(id);
  e->running = false;
  if (co.done() || e->stopped) {
    Finish(*e);
    return;
  }
  // The awaiter recorded only a length; the deadline is set here. A 0.5 s wait begun at game time
  // 12.0 gets until = 12.5, while GameTimeAt keeps the deadline it came with.
  WaitState& w = co.promise().wait;
  w.frame = now_->frameCount;
  w.fixedTime = now_->fixedTime;
  if (w.kind == WaitKind::GameSeconds) w.until = now_->time + w.seconds;
  if (w.kind == WaitKind::RealSeconds) w.until = now_->realtimeSinceStartup + w.seconds;
}

void SequenceRunner::Finish(Entry& e) {
  // Mark first: destroying the frame runs destructors that may start other sequences.
  Sequence::Handle co = std::exchange(e.co, {});
  e.done = true;
  // Counted down only on an owner still alive: one gone (or going) is never asked again.
  if (Behaviour* b = e.owner.get(); b && b == e.ownerPtr && b->liveSequences_ > 0) --b->liveSequences_;
  ReleaseSlot(e);
  dirty_ = true;
  // Destructors in the frame may grow entries_, so e must not be used from here on.
  ++depth_;
  if (co) co.destroy();
  --depth_;
  if (depth_ == 0) Compact();
}

void SequenceRunner::ReleaseSlot(Entry& e) {
  // Zeroing the slot makes a second call harmless: a sequence stopped while running gives up its
  // slot at once and passes here again in Finish.
  if (e.slot) SlotTable::Release(std::exchange(e.slot, 0));
}

void SequenceRunner::Compact() {
  if (!dirty_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.done; }),
                 entries_.end());
  dirty_ = false;
}

SequenceRunner::Entry* SequenceRunner::FindEntry(uint64_t id) {
  // Ids grow with position, so a binary search finds the entry.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}
const SequenceRunner::Entry* SequenceRunner::FindEntry(uint64_t id) const {
  return const_cast<SequenceRunner*>(this)->FindEntry(id);
}

void SequenceRunner::Stop(SequenceHandle h) {
  Entry* e = FindEntry(h.id);
  if (!e || e->done) return;
  // A frame cannot be destroyed while it is executing, as when a sequence stops itself.
  if (e->running) {
    e->stopped = true;  // destroyed once it suspends
    ReleaseSlot(*e);
    return;
  }
  Finish(*e);
}

void SequenceRunner::StopOwner(const Behaviour* owner) {
  // A live owner's count is never below its unfinished sequences (a count missed on a dying owner only
  // keeps it high), so none counted means none to stop.
  if (owner && owner->liveSequences_ == 0 && Handle<const Behaviour>(owner).get() == owner) return;
  ++depth_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // Compares the raw pointer without following it, so this also matches an owner whose handle no
    // longer resolves.
    if (e.ownerPtr != owner || e.done) continue;
    if (e.running) {
      e.stopped = true;
      ReleaseSlot(e);
    } else {
      Finish(e);
    }
  }
  --depth_;
  if (depth_ == 0) Compact();
}

bool SequenceRunner::IsRunning(SequenceHandle h) const {
  const Entry* e = FindEntry(h.id);
  return e && !e->done && !e->stopped;
}

size_t SequenceRunner::running() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done && !e.stopped; });
}

bool SequenceRunner::Ready(const Entry& e, WaitKind phase, const Time& now, bool& failed) const {
  const WaitState& w = e.co.promise().wait;
  switch (w.kind) {
    case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame;
    case WaitKind::FixedStep: return phase == WaitKind::FixedStep && now.fixedTime > w.fixedTime;
    default: break;
  }
  // Other waits end only in the NextFrame pass of a later frame, so even WaitSeconds(0) begun in
  // frame 100 resumes in 101 at the earliest.
  if (phase != WaitKind::NextFrame || now.frameCount <= w.frame) return false;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds:
    case WaitKind::GameTimeAt: return now.time >= w.until - kTimeEpsilon;
    case WaitKind::RealSeconds: return now.realtimeSinceStartup >= w.until - kTimeEpsilon;
    case WaitKind::Until: {
      bool ready = true;
      // A condition that throws ends its sequence, like a fault inside the sequence itself.
      if (w.predicate && !Guarded(e.owner.get(), "condition of a timed sequence", [&] { ready = w.predicate(); }))
        failed = true;
      return ready && !failed;
    }
    // A child's entry comes after its parent's, so when the child ends in a NextFrame pass the
    // parent has already been checked and resumes a frame later.
    case WaitKind::Child: return !IsRunning({w.child});
    default: return false;
  }
}

void SequenceRunner::Run(WaitKind phase, const Time& now) {
  const Time* saved = now_;
  now_ = &now;
  ++depth_;
  size_t count = entries_.size();  // sequences started during this pass wait for the next one
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.done || e.stopped || e.running || !e.co) continue;
    if (!e.owner) {  // the owner went without stopping us (should not happen, but never resume into it)
      Finish(e);
      continue;
    }
    bool failed = false;
    bool ready = Ready(e, phase, now, failed);
    // Indexes again instead of using e, because the condition may have started a sequence and
    // moved the vector.
    if (failed) Finish(entries_[i]);
    else if (ready) Resume(i);
  }
  --depth_;
  now_ = saved;
  if (depth_ == 0) Compact();
}

uint64_t SequenceRunner::Schedule(Behaviour* owner, std::function<void()> fn, double due, float rate,
                                  const char* what) {
  uint64_t id = nextId_++;
  scheduled_.push_back(Scheduled{id, Handle<Behaviour>(owner), owner, std::move(fn), due, rate, what});
  return id;
}

// Only marks the entry, since a callback may call this while RunScheduled walks the list; the
// erase comes at the end of that pass.
void SequenceRunner::Cancel(uint64_t id) {
  for (Scheduled& s : scheduled_)
    if (s.id == id) s.cancelled = true;
}

void SequenceRunner::CancelOwner(const Behaviour* owner) {
  for (Scheduled& s : scheduled_)
    if (s.ownerPtr == owner) s.cancelled = true;
}

bool SequenceRunner::HasScheduled(const Behaviour* owner) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(),
                     [&](const Scheduled& s) { return s.ownerPtr == owner && !s.cancelled; });
}

void SequenceRunner::RunScheduled(const Time& now) {
  size_t count = scheduled_.size();
  for (size_t i = 0; i < count && i < scheduled_.size(); ++i) {
    if (scheduled_[i].cancelled || now.time < scheduled_[i].due - kTimeEpsilon) continue;
    if (!scheduled_[i].owner) {
      scheduled_[i].cancelled = true;
      continue;
    }
    // Settled before the call, so a callback can cancel its own repeat. Due at 5.0 with rate 0.25
    // and called at 5.1, it is next due at 5.25; a late one catches up one call per pass.
    if (scheduled_[i].rate > 0) scheduled_[i].due += scheduled_[i].rate;
    else scheduled_[i].cancelled = true;
    auto fn = scheduled_[i].fn;  // the call may schedule more and move the vector
    Guarded(scheduled_[i].owner.get(), scheduled_[i].what, fn);
  }
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [](const Scheduled& s) { return s.cancelled; }),
                   scheduled_.end());
}

}  // namespace hc
