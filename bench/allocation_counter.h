#pragma once
// Counts the heap allocations of a benchmark program: include it in exactly one file of the program (each
// bench is one file) and read gAllocations around the measured work.
//
// Bullet takes its memory through its own hooks rather than operator new; what those take from the heap
// is counted too.
//
// Where they come from: with HEROCITY_ALLOC_SITES set, a program may call AllocationSites::Start() around
// a few measured frames and AllocationSites::Print() afterwards; it lists the most frequent call stacks
// (addresses as "program(+offset)", for addr2line -f -C -e program offset...), as many as the variable's
// number asks for when it is one.
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/physics/bullet_memory.h"

namespace {
std::atomic<long long> gAllocations{0};

struct AllocationSites {
  static constexpr int kDepth = 28;
  static constexpr int kMax = 20000;
  struct Stack {
    void* frames[kDepth];
    int depth;
  };
  static inline Stack* stacks = nullptr;  // taken from malloc once, so recording needs no operator new
  static inline int count = 0;
  static inline bool on = false;
  static inline thread_local bool inside = false;

  static bool Wanted() { return std::getenv("HEROCITY_ALLOC_SITES") != nullptr; }
  static void Start() {
    if (!stacks) stacks = static_cast<Stack*>(std::malloc(sizeof(Stack) * kMax));
    void* warm[2];
    backtrace(warm, 2);  // the unwinder loads on first use; not while recording
    on = stacks != nullptr;
  }
  static void Stop() { on = false; }
  static void Record() {
    if (!on || inside || count >= kMax) return;
    inside = true;
    Stack& s = stacks[count++];
    s.depth = backtrace(s.frames, kDepth);
    inside = false;
  }
  // The `top` most frequent stacks, with how often each came.
  static void Print(int top, long long frames) {
    on = false;
    if (const char* v = std::getenv("HEROCITY_ALLOC_SITES"); v && std::atoi(v) > 0) top = std::atoi(v);
    if (!stacks || count == 0) return;
    auto same = [](const Stack& a, const Stack& b) {
      return a.depth == b.depth && std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) == 0;
    };
    std::sort(stacks, stacks + count, [](const Stack& a, const Stack& b) {
      if (a.depth != b.depth) return a.depth < b.depth;
      return std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) < 0;
    });
    struct Group {
      int first, n;
    };
    static Group groups[kMax];
    int ng = 0;
    for (int i = 0; i < count;) {
      int j = i;
      while (j < count && same(stacks[i], stacks[j])) ++j;
      groups[ng++] = {i, j - i};
      i = j;
    }
    std::sort(groups, groups + ng, [](const Group& a, const Group& b) { return a.n > b.n; });
    std::fprintf(stderr, "%d allocations in %lld frames, %d distinct stacks\n", count, frames, ng);
    for (int g = 0; g < std::min(top, ng); ++g) {
      std::fprintf(stderr, "-- %d (%.2f per frame)\n", groups[g].n, double(groups[g].n) / double(frames));
      const Stack& s = stacks[groups[g].first];
      backtrace_symbols_fd(s.frames + 1, s.depth - 1, 2);
    }
    count = 0;
  }
};
}  // namespace

// Counting allocations: this program's operator new takes from malloc, so its delete hands back to free
// (the compiler cannot see that pairing and warns).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++gAllocations;
  AllocationSites::Record();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
// Bullet's blocks come from the physics' own free lists; what those take from the heap is counted.
void CountBulletHeapTake() {
  ++gAllocations;
  AllocationSites::Record();
}
[[maybe_unused]] const bool gBulletCounted = (hc::bullet_memory::SetHeapObserver(CountBulletHeapTake), true);
}  // namespace
