#pragma once
// Runs the world's timed sequences and scheduled calls.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/time.h"

namespace hc {

class SequenceRunner {
 public:
  SequenceRunner() = default;
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  // Starts a sequence owned by `owner`: it runs at once up to its first wait.
  SequenceHandle Start(Behaviour* owner, Sequence seq, const Time& now);
  void Stop(SequenceHandle h);
  void StopOwner(const Behaviour* owner);
  bool IsRunning(SequenceHandle h) const;
  size_t running() const;

  // Resumes the sequences whose wait is over. `phase` is NextFrame (the main pass: frame, game-time,
  // real-time and condition waits), EndOfFrame or FixedStep.
  void Run(WaitKind phase, const Time& now);

  // `what` names the call in the error line if it fails (an operation's name, or "scheduled call").
  uint64_t Schedule(Behaviour* owner, std::function<void()> fn, double due, float repeatRate,
                    const char* what = "scheduled call");
  void Cancel(uint64_t id);
  void CancelOwner(const Behaviour* owner);
  bool HasScheduled(const Behaviour* owner) const;
  void RunScheduled(const Time& now);

  void Clear();

 private:
  struct Entry {
    uint64_t id;
    Handle<Behaviour> owner;
    const Behaviour* ownerPtr;
    Sequence::Handle co;
    long long startFrame;
    uint32_t slot = 0;  // what the handles check; released as soon as the sequence stops
    bool running = false;
    bool stopped = false;
    bool done = false;
  };
  bool Ready(const Entry& e, WaitKind phase, const Time& now, bool& failed) const;
  void Resume(size_t index);
  void Finish(Entry& e);
  void Compact();
  void ReleaseSlot(Entry& e);
  Entry* FindEntry(uint64_t id);
  const Entry* FindEntry(uint64_t id) const;
  friend struct Sequence::promise_type::ChildAwaiter;
  friend struct Periodic::Awaiter;

  struct Scheduled {
    uint64_t id;
    Handle<Behaviour> owner;
    const Behaviour* ownerPtr;
    std::function<void()> fn;
    double due;
    float rate;  // <= 0: once
    const char* what;
    bool cancelled = false;
  };

  std::vector<Entry> entries_;
  std::vector<Scheduled> scheduled_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // nesting of Run/Start, so removals wait until nothing is iterating
  bool dirty_ = false;
  const Time* now_ = nullptr;
};

}  // namespace hc
