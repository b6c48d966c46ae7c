/*
 * Stores the points of a line and measures the box they fill. Indexed access is range-checked: a
 * bad write is logged and dropped, while a bad read quietly gives the origin. Both bounds methods
 * build on the same point list, and useWorldSpace decides whether the object's transform applies.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/scene_object.h"

namespace hc {

void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n)), Vec3{0, 0, 0}); }

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    log::Warning("line \"{}\": position {} is outside 0..{}", object().name(), index, positionCount() - 1);
    return;
  }
  positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions[static_cast<size_t>(index)];
}

Vec3 LineRenderer::WorldPosition(int index) const {
  Vec3 p = GetPosition(index);
  return useWorldSpace ? p : object().TransformPoint(p);
}

Bounds LineRenderer::localBounds() const {
  if (positions.empty()) return {};
  Bounds b{positions[0], {0, 0, 0}};
  for (const Vec3& p : positions) b.Encapsulate(p);
  // Half the wider end's width is added on each side: points from x = 0 to 4 with width 1 give a
  // box from -0.5 to 4.5.
  float w = std::max(startWidth, endWidth);
  b.size += Vec3{w, w, w};
  return b;
}

Bounds LineRenderer::worldBounds() const {
  if (positions.empty()) return {object().position(), {0, 0, 0}};
  // In world space the points are already world coordinates, so the box from localBounds needs no
  // transform.
  if (!useWorldSpace) return Renderer::worldBounds();
  return localBounds();
}

HC_REGISTER_BEHAVIOUR(LineRenderer);

}  // namespace hc
