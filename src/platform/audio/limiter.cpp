/*
 * Scales stereo frames by one shared gain, which keeps the balance between the ears while the peak
 * is held under the ceiling.
 */
#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace hc {

void Limiter::SetRate(int rate) { release_ = 1.0f - std::exp(-1.0f / (0.2f * static_cast<float>(std::max(rate, 1)))); }

void Limiter::Process(float* s, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    float& l = s[2 * i];
    float& r = s[2 * i + 1];
    if (!std::isfinite(l)) l = 0;  // one broken sample must not poison the gain for good
    if (!std::isfinite(r)) r = 0;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float want = peak > kCeiling ? kCeiling / peak : 1.0f;
    // A peak of 1.96 wants 0.98 / 1.96 = 0.5 and gets it at once; rising again takes small steps.
    gain_ = want < gain_ ? want : gain_ + (want - gain_) * release_;
    l = std::clamp(l * gain_, -kCeiling, kCeiling);
    r = std::clamp(r * gain_, -kCeiling, kCeiling);
  }
}

}  // namespace hc
