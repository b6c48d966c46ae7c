#pragma once
// The mixer's last stage: however many sounds pile up, the sum never leaves -kCeiling..kCeiling. The gain
// drops at once to meet a peak and recovers over a fifth of a second, so a burst of explosions is turned
// down as a whole instead of being squared off into distortion.
#include <cstddef>

namespace hc {

class Limiter {
 public:
  static constexpr float kCeiling = 0.98f;
  explicit Limiter(int rate = 44100) { SetRate(rate); }
  void SetRate(int rate);
  // Interleaved stereo, in place.
  void Process(float* samples, size_t frames);
  float gain() const { return gain_; }

 private:
  float gain_ = 1;
  float release_ = 0;  // per-frame share of the way back to full gain
};

}  // namespace hc
