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
// (the compiler cannot see that pairing and warns). Every plain and array form, throwing or not, is
// replaced together: a sanitiser's runtime brings its own, and a form left to it would be handed to our
// delete and reported as a mismatch. The aligned forms are left alone, new and delete both.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* Take(std::size_t n) noexcept {
  gNews.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace
void* operator new(std::size_t n) {
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
