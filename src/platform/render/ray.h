#pragma once
// A half-line in the world: where a screen touch points into the scene, or what a ray cast sweeps.
#include "platform/math.h"

namespace hc {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length

  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : kForward) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hc
