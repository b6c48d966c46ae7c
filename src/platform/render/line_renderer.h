#pragma once
// A line through a list of points, drawn with the renderer's materials; width and colour blend from the
// start to the end. Points are world positions, or the object's local ones when useWorldSpace is off.
#include <vector>

#include "platform/render/renderer.h"

namespace hc {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  float startWidth = 1;
  float endWidth = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  HC_FIELDS_BASE(LineRenderer, Renderer, positions, startWidth, endWidth, startColor, endColor, useWorldSpace)

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Growing keeps the existing points and adds points at the origin; shrinking drops the last ones.
  void SetPositionCount(int n);
  // Out-of-range indices are refused with a warning.
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> ps) { positions = std::move(ps); }
  void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
  void SetColors(const Color& start, const Color& end) { startColor = start; endColor = end; }
  // Point i in the world, whichever space the line is kept in.
  Vec3 WorldPosition(int index) const;

  Bounds localBounds() const override;
  Bounds worldBounds() const override;
  // The points move without the object.
  bool boundsFollowPose() const override { return false; }
};

}  // namespace hc
