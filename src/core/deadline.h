#pragma once
// A condition for Until that holds once the world's game time reaches a deadline. Cycles of several steps
// (aim, turn, fire, reload) count every step from the cycle's own deadline, so the authored period holds at
// any frame rate instead of losing each frame's overshoot.
//
//   for (double due = world().time().time + period;; due += period) {
//     co_await Until(DeadlinePassed(*this, due));
//     Fire();
//   }
#include "platform/behaviour.h"
#include "platform/time.h"
#include "platform/world.h"

namespace hc {

// The deadline of an attack (or a cycle) of `period` seconds that starts now: one that follows straight on
// from the last (within `followOn` seconds of the last deadline, the frame or two a caller takes to start
// the next) counts from that deadline instead of from now. `lastDue` keeps the deadline between attacks.
inline double ChainedDeadline(double& lastDue, double now, double period, double followOn = 0.1) {
  const double from = lastDue >= 0 && now >= lastDue - kTimeEpsilon && now - lastDue < followOn ? lastDue : now;
  lastDue = from + period;
  return lastDue;
}

struct DeadlinePassed {
  DeadlinePassed(const Behaviour& owner, double due) : owner(&owner), due(due) {}
  bool operator()() const { return owner->world().time().time >= due - kTimeEpsilon; }
  const Behaviour* owner;  // the sequence's owner: it lives as long as the wait
  double due;
};

}  // namespace hc
