#pragma once
// A fingerprint of a run: once per second of game time the world's state (every live object's name,
// activity and place, the scene, the player's figures) is folded into one
// 64-bit hash. Two runs that end with one hash went the same way, second by second.
#include <cstdint>

#include "platform/world.h"

namespace hc::autoplay {

class TraceHash {
 public:
  // Call once a frame, after the frame ran: folds in the state whenever a new whole second is reached.
  void Observe(World& world);
  uint64_t value() const { return hash_; }
  int samples() const { return samples_; }
  // The state of the world now, on its own.
  static uint64_t StateOf(World& world);

 private:
  uint64_t hash_ = 1469598103934665603ull;
  long long second_ = 0;
  int samples_ = 0;
};

}  // namespace hc::autoplay
