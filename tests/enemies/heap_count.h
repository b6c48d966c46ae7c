#pragma once
// Heap allocations made by this test program so far: operator new, and what the physics takes from the
// heap for Bullet's blocks (heap_count.cpp replaces operator new for the program to count them).
namespace hc::test {
long long HeapAllocations();
// Blocks Bullet took for its collision objects, from the physics' free lists or the heap.
long long BulletBlocks();
}  // namespace hc::test
