// Coroutine frames of timed sequences, kept on free lists by size class. The game starts many short
// sequences (a sound's half second, a missile's steering, a delayed hand-back) and each needs a frame;
// once the lists hold as many frames as run at once, starting one costs no heap allocation.
// Everything runs on the main thread, so the lists need no lock. Under AddressSanitizer frames go to the
// heap as usual, so a use after the sequence ended is still reported.
#include <cstddef>
#include <new>

#include "platform/sequence.h"

namespace hc {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define HC_SEQUENCE_FRAMES_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HC_SEQUENCE_FRAMES_ON_HEAP 1
#endif
#endif

constexpr std::size_t kStep = 64;     // size classes of 64 bytes
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are kept; larger ones are rare

struct FreeFrame {
  FreeFrame* next;
};

FreeFrame*& FreeList(std::size_t cls) {
  static FreeFrame* lists[kClasses] = {};
  return lists[cls];
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
#ifndef HC_SEQUENCE_FRAMES_ON_HEAP
  const std::size_t cls = ClassOf(size);
  if (cls < kClasses) {
    if (FreeFrame* f = FreeList(cls)) {
      FreeList(cls) = f->next;
      return f;
    }
    return ::operator new(cls * kStep);
  }
#endif
  return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
#ifndef HC_SEQUENCE_FRAMES_ON_HEAP
  const std::size_t cls = ClassOf(size);
  if (cls < kClasses) {
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = FreeList(cls);
    FreeList(cls) = f;
    return;
  }
#endif
  ::operator delete(frame);
}

}  // namespace hc
