#include "heap_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/physics/bullet_memory.h"

namespace {
std::atomic<long long> gNews{0};
}  // namespace

namespace hc::test {
long long HeapAllocations() { return gNews.load() + bullet_memory::HeapTakes(); }
long long BulletBlocks() { return bullet_memory::BlocksHanded(); }
}  // namespace hc::test

// Counting allocations: this program's operator new takes from malloc, so its delete hands back to free
// (the compiler cannot see that pairing and warns).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
