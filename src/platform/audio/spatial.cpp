#include "platform/audio/spatial.h"

#include <algorithm>
#include <cmath>

namespace hc {

StereoGains SpatialGains(const Listener& listener, const Vec3& where) {
  const Vec3 to = where - listener.position;
  const float d = glm::length(to);
  if (!std::isfinite(d) || d >= kFarDistance) return {0, 0};
  // Inverse distance past the near ring, faded to nothing over the last fifth of the reach.
  float gain = kNearDistance / std::max(d, kNearDistance);
  const float fadeFrom = kFarDistance * 0.8f;
  if (d > fadeFrom) gain *= (kFarDistance - d) / (kFarDistance - fadeFrom);
  float side = 0;
  if (d > 1e-3f) {
    Vec3 r = listener.right;
    const float rl = glm::length(r);
    if (rl > 1e-6f && std::isfinite(rl)) side = glm::dot(to / d, r / rl);
  }
  // Within the near ring a sound turns to the middle, so what happens at the hero is heard in both ears.
  side *= std::clamp(d / kNearDistance, 0.0f, 1.0f) * 0.85f;
  const float angle = (side + 1) * 0.25f * 3.14159265f;  // 0 left .. pi/2 right
  const float norm = 1.41421356f;                          // centre keeps full loudness in each ear
  return {gain * std::min(1.0f, std::cos(angle) * norm), gain * std::min(1.0f, std::sin(angle) * norm)};
}

}  // namespace hc
