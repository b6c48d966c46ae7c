#pragma once
// Bullet's memory. Bullet takes and frees small blocks for whatever comes and goes in a world (at every
// take and return of a pooled shot: its broadphase proxies and their tree nodes), each time from the heap.
// Small blocks now come from free lists that keep what Bullet gives back, carved from slabs, so a world in
// a steady state takes nothing from the heap; larger blocks go to the heap as before. The slabs are kept
// for the next world (a scene loaded again reuses them).
namespace hc::bullet_memory {

// Puts the free lists under Bullet's allocation hooks; the first physics world does it. Blocks Bullet
// took before are given back to the heap as before.
void Install();
// Slabs and large blocks taken from the heap for Bullet so far.
long long HeapTakes();
// Blocks handed to Bullet so far, from the lists or the heap.
long long BlocksHanded();
// Called at each of those (a benchmark's allocation counter), or null.
void SetHeapObserver(void (*observer)());

}  // namespace hc::bullet_memory
