#pragma once
// Sampling of the quadratic curve a web line follows.
#include <vector>

#include "platform/math.h"

namespace hc {

struct BezierUtils {
  // segmentNum + 1 points from startPoint along the curve to endPoint; only the start with segmentNum < 1.
  static std::vector<Vec3> GetBeizerList(const Vec3& startPoint, const Vec3& controlPoint, const Vec3& endPoint,
                                         int segmentNum);
  // Fills `out` as GetBeizerList does, keeping its storage (a line redrawn every frame allocates nothing).
  static void GetBeizerList(const Vec3& startPoint, const Vec3& controlPoint, const Vec3& endPoint, int segmentNum,
                            std::vector<Vec3>& out);
  // The quadratic curve's point at t: (1 - t)² p0 + 2t(1 - t) p1 + t² p2.
  static Vec3 CalculateCubicBezierPoint(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2);
};

}  // namespace hc
