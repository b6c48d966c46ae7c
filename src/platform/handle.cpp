#include "platform/handle.h"

namespace hc {

std::vector<SlotTable::Slot>& SlotTable::slots() {
  // Slot 0 is never handed out, so a zero index means "no target". The table is never freed: objects held by
  // other statics (the templates) are destroyed at exit, after a plain static table would already be gone.
  static auto* table = new std::vector<Slot>(1);
  return *table;
}

uint32_t& SlotTable::freeHead() {
  static uint32_t head = 0;
  return head;
}

uint32_t SlotTable::Acquire(void* ptr) {
  auto& t = slots();
  uint32_t& head = freeHead();
  uint32_t index;
  if (head != 0) {
    index = head;
    head = t[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.size());
    t.emplace_back();
  }
  t[index].ptr = ptr;
  t[index].nextFree = 0;
  return index;
}

void SlotTable::Release(uint32_t index) {
  auto& t = slots();
  t[index].ptr = nullptr;
  ++t[index].generation;
  t[index].nextFree = freeHead();
  freeHead() = index;
}

}  // namespace hc
