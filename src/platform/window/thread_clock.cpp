/*
 * Reads each thread's CPU time from Linux's /proc and splits the growth between two readings into
 * time per frame by group of threads.
 */
#include "platform/window/thread_clock.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace hc {

std::vector<ThreadTime> ReadThreadTimes() {
  std::vector<ThreadTime> out;
  std::error_code ec;
  // With the error code, an unreadable directory gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    ThreadTime t;
    try {
      t.tid = std::stoi(entry.path().filename().string());
    } catch (...) {
      continue;
    }
    std::ifstream(entry.path() / "comm") >> t.name;
    // schedstat's first field is the time run, in nanoseconds (stat's ticks are too coarse for a frame).
    std::ifstream sched(entry.path() / "schedstat");
    if (!(sched >> t.ns)) continue;
    out.push_back(std::move(t));
  }
  return out;
}

ThreadShare SharePerFrame(const std::vector<ThreadTime>& before, const std::vector<ThreadTime>& after, int frames) {
  ThreadShare s;
  if (frames <= 0) return s;
  // On Linux the main thread's id equals the process id.
  const int self = static_cast<int>(getpid());
  for (const ThreadTime& a : after) {
    // A thread absent from `before` started later, so all its time counts. The min below keeps the
    // unsigned difference from wrapping.
    uint64_t start = 0;
    for (const ThreadTime& b : before)
      if (b.tid == a.tid) start = b.ns;
    const double ms = double(a.ns - std::min(start, a.ns)) / 1e6 / frames;
    if (a.tid == self) {
      s.mainMs += ms;
    } else if (a.name.rfind("llvmpipe", 0) == 0) {
      s.rasterMs += ms;
      ++s.rasterThreads;
    } else {
      s.otherMs += ms;
    }
  }
  return s;
}

}  // namespace hc
