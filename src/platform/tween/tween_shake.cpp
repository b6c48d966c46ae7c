/*
 * Builds a shake as a list of offsets, each a randomly turned swing back from the last, and reads
 * it as straight segments. All random draws happen while building, so playing the same list again
 * gives the same path.
 */
#include "platform/tween/tween_shake.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {
Vec3 RandomDirection(Random& random) {
  for (int i = 0; i < 16; ++i) {
    Vec3 v{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    float len = glm::length(v);
    // Points in the cube's corners are rejected, as they would favour the diagonals; a tiny length
    // would divide badly.
    if (len > 1e-3f && len <= 1) return v / len;
  }
  return kRight;
}
}  // namespace

void BuildShakeOffsets(std::vector<Vec3>& out, Random& random, float duration, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut) {
  out.clear();
  if (!(duration > 0)) duration = 0;
  vibrato = std::max(vibrato, 1);
  randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
  int count = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  out.reserve(count);
  Vec3 dir = RandomDirection(random);
  for (int i = 0; i < count - 1; ++i) {
    if (i > 0) {
      // Swing back past the centre, turned a little off the straight line.
      Vec3 back = -dir;
      Vec3 axis = glm::cross(back, RandomDirection(random));
      // A random axis nearly parallel to back leaves no usable cross product, so a fixed one
      // stands in.
      if (glm::length(axis) < 1e-4f) axis = glm::cross(back, std::fabs(back.x) < 0.9f ? kRight : kUp);
      dir = glm::normalize(AngleAxis(random.Range(-randomness, randomness), axis) * back);
    }
    float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
    out.push_back(dir * strength * fade);
  }
  out.push_back(Vec3{0});
}

Vec3 ShakeOffsetAt(const std::vector<Vec3>& offsets, float t) {
  if (offsets.empty() || !(t > 0) || t >= 1) return Vec3{0};
  float pos = t * static_cast<float>(offsets.size());
  // With four offsets, t = 0.5 gives pos 2: seg 2 with f = 0, which is exactly offsets[1].
  size_t seg = std::min(static_cast<size_t>(pos), offsets.size() - 1);
  float f = pos - static_cast<float>(seg);
  Vec3 from = seg == 0 ? Vec3{0} : offsets[seg - 1];
  return from * (1 - f) + offsets[seg] * f;
}

}  // namespace hc
