#pragma once
// Counts the heap allocations of a benchmark program: include it in exactly one file of the program (each
// bench is one file) and read gAllocations around the measured work.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
}

// Counting allocations: this program's operator new takes from malloc, so its delete hands back to free
// (the compiler cannot see that pairing and warns).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
