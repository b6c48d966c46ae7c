/*
 * Turns a quadratic curve into a polyline at evenly spaced parameter values; the returning
 * overload only wraps the one that fills a caller's buffer.
 */
#include "skills/bezier_utils.h"

namespace hc {

Vec3 BezierUtils::CalculateCubicBezierPoint(float t, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  float u = 1 - t;
  return u * u * p0 + 2 * t * u * p1 + t * t * p2;
}

void BezierUtils::GetBeizerList(const Vec3& startPoint, const Vec3& controlPoint, const Vec3& endPoint,
                                int segmentNum, std::vector<Vec3>& out) {
  out.clear();
  out.push_back(startPoint);
  // Index 0 is the start point already stored, so four segments add t = 0.25, 0.5, 0.75 and 1.
  for (int i = 1; i <= segmentNum; ++i)
    out.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / segmentNum, startPoint, controlPoint, endPoint));
}

std::vector<Vec3> BezierUtils::GetBeizerList(const Vec3& startPoint, const Vec3& controlPoint, const Vec3& endPoint,
                                             int segmentNum) {
  std::vector<Vec3> out;
  GetBeizerList(startPoint, controlPoint, endPoint, segmentNum, out);
  return out;
}

}  // namespace hc
