#pragma once
// The world's random source. Seedable, so a run with the same seed and inputs is the same run.
#include <cstdint>
#include <random>

namespace hc {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform in [min, max], both ends included; a reversed range is swapped.
  float Range(float min, float max);
  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }
  // A float range rounded to the nearest whole number, halves away from zero (damage, coins).
  int RoundedRange(float min, float max);

 private:
  std::mt19937_64 engine_;
};

// Nearest whole number, halves away from zero (2.5 -> 3, -2.5 -> -3).
int RoundHalfAwayFromZero(float v);

}  // namespace hc
