#pragma once
// The rotation that turns one direction onto another (impact effects turned from world up to a surface's
// normal).
#include <cmath>

#include "platform/math.h"

namespace hc {

inline Quat RotationBetween(const Vec3& from, const Vec3& to) {
  const Vec3 a = glm::normalize(from), b = glm::normalize(to);
  const float d = glm::dot(a, b);
  if (d > 0.9999f) return Quat(1, 0, 0, 0);
  if (d < -0.9999f) {
    Vec3 axis = glm::cross(a, kRight);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(a, kForward);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

}  // namespace hc
