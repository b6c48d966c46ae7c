#pragma once
// CPU time spent by each thread of this process, read from /proc (Linux). A software GL driver draws on
// threads of its own, so on a shared machine the time they and the main thread actually ran says far more
// about a frame's cost than the wall clock does.
#include <cstdint>
#include <string>
#include <vector>

namespace hc {

struct ThreadTime {
  int tid = 0;
  std::string name;
  uint64_t ns = 0;  // time run on a CPU since the thread started
};

// Every thread of the process with its CPU time; empty where /proc cannot be read.
std::vector<ThreadTime> ReadThreadTimes();

// CPU time per frame by group between two readings: the main thread, the driver's rasteriser threads
// (named "llvmpipe-N") and the rest.
struct ThreadShare {
  double mainMs = 0, rasterMs = 0, otherMs = 0;
  int rasterThreads = 0;
};
ThreadShare SharePerFrame(const std::vector<ThreadTime>& before, const std::vector<ThreadTime>& after, int frames);

}  // namespace hc
