#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace hc::bullet_memory {

namespace {
// Each block starts with its size class; what follows stays 16-byte aligned.
constexpr size_t kHeader = 16;
constexpr size_t kClassSizes[] = {64, 128, 256, 512};
constexpr int kClasses = int(sizeof(kClassSizes) / sizeof(kClassSizes[0]));
constexpr size_t kSlab = 256 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex mutex;
  FreeBlock* free[kClasses] = {};
  std::vector<std::pair<char*, char*>> slabs;  // sorted by start
  char* cursor = nullptr;                      // the newest slab's part not handed out yet
  char* end = nullptr;
};

// Never destroyed: Bullet objects of static lifetime may give their blocks back after exit handlers ran.
Lists& TheLists() {
  static Lists* lists = new Lists;
  return *lists;
}

std::atomic<long long> gTakes{0};
std::atomic<long long> gHanded{0};
std::atomic<void (*)()> gObserver{nullptr};

void Took() {
  gTakes.fetch_add(1, std::memory_order_relaxed);
  if (void (*f)() = gObserver.load(std::memory_order_relaxed)) f();
}

int ClassOf(size_t n) {
  for (int i = 0; i < kClasses; ++i)
    if (n + kHeader <= kClassSizes[i]) return i;
  return -1;
}

void* Allocate(size_t n) {
  gHanded.fetch_add(1, std::memory_order_relaxed);
  const int cls = ClassOf(n);
  if (cls < 0) {
    Took();
    return std::malloc(n);
  }
  Lists& l = TheLists();
  std::lock_guard<std::mutex> lock(l.mutex);
  char* block;
  if (FreeBlock* f = l.free[cls]) {
    l.free[cls] = f->next;
    block = reinterpret_cast<char*>(f);
  } else {
    const size_t size = kClassSizes[cls];
    if (!l.cursor || size_t(l.end - l.cursor) < size) {
      auto* slab = static_cast<char*>(std::malloc(kSlab));
      if (!slab) return nullptr;
      Took();
      const std::pair<char*, char*> range(slab, slab + kSlab);
      l.slabs.insert(std::upper_bound(l.slabs.begin(), l.slabs.end(), range), range);
      l.cursor = slab;
      l.end = slab + kSlab;
    }
    block = l.cursor;
    l.cursor += size;
  }
  *reinterpret_cast<int*>(block) = cls;
  return block + kHeader;
}

void Release(void* p) {
  if (!p) return;
  auto* c = static_cast<char*>(p);
  {
    Lists& l = TheLists();
    std::lock_guard<std::mutex> lock(l.mutex);
    // The last slab starting at or before the block holds it, if any does.
    auto it = std::upper_bound(l.slabs.begin(), l.slabs.end(), c,
                               [](const char* v, const std::pair<char*, char*>& s) { return v < s.first; });
    if (it != l.slabs.begin() && c < std::prev(it)->second) {
      char* block = c - kHeader;
      auto* f = reinterpret_cast<FreeBlock*>(block);
      const int cls = *reinterpret_cast<int*>(block);
      f->next = l.free[cls];
      l.free[cls] = f;
      return;
    }
  }
  std::free(p);  // a large block, or one taken before the lists were installed
}
}  // namespace

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Release); });
}

long long HeapTakes() { return gTakes.load(std::memory_order_relaxed); }

long long BlocksHanded() { return gHanded.load(std::memory_order_relaxed); }

void SetHeapObserver(void (*observer)()) { gObserver.store(observer, std::memory_order_relaxed); }

}  // namespace hc::bullet_memory
