/*
 * Reduces draws from one shared engine to float and int ranges by remainder; the order of calls
 * matters to a repeatable run, because each draw moves the engine on.
 */
#include "platform/random.h"

#include <cmath>

namespace hc {

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // 24 random bits over [0, 2^24] inclusive gives both ends exactly.
  uint64_t bits = engine_() % ((1ull << 24) + 1);
  float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
  float v = min + (max - min) * t;
  return v > max ? max : v;
}

int Random::Range(int min, int max) {
  // An empty range returns without drawing, so the sequence stays where it was.
  if (max <= min) return min;
  // Widened first, because the span from INT_MIN to INT_MAX does not fit an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
}

int Random::RoundedRange(float min, float max) { return RoundHalfAwayFromZero(Range(min, max)); }

int RoundHalfAwayFromZero(float v) { return static_cast<int>(std::round(v)); }

}  // namespace hc
