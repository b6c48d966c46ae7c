#pragma once
// Rectangles of UI objects. A UI object's rectangle is placed in its parent's rectangle by anchors (a
// point or a span of the parent, 0..1 on each axis), a size delta (its size beyond the span of its
// anchors) and a pivot (its own point, 0..1, that the object's position refers to).
//
// The object's local position is the anchored position: the pivot's offset, in canvas units, from the
// anchor reference point (the anchors blended by the pivot). So moving, tweening or resetting the local
// position moves the element on screen; the local rotation and scale of the object apply about its pivot.
//
// An object under a canvas without a RectTransform stretches over its parent (anchors 0..1, no size
// delta, pivot in the middle). World corners and screen points are in screen pixels (origin bottom-left):
// the canvases are screen-space overlays, so their world space is the screen.
#include <array>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ui/rect.h"

namespace hc {

class Canvas;

class RectTransform : public Behaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  HC_FIELDS(RectTransform, anchorMin, anchorMax, pivot, sizeDelta)

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(const Vec2& p);
  // The rectangle in the object's own space (relative to its pivot), in canvas units.
  Rect rect() const;
  // Sets the size along one axis (0 x, 1 y) keeping the anchors, by changing the size delta.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  std::array<Vec3, 4> GetWorldCorners() const;
};

// Where a UI object is: its own rectangle and the matrix from its own space to screen pixels.
struct UILayout {
  Rect rect;
  Mat4 toScreen{1.0f};
  Canvas* canvas = nullptr;  // the root canvas, if any
};
UILayout ComputeLayout(const SceneObject& o);

struct RectTransformUtility {
  // The screen point on the object's plane, in the object's own space (relative to its pivot); false if
  // the plane is seen edge-on. Screen-space canvases need no camera, so none is taken.
  static bool ScreenPointToLocalPointInRectangle(const SceneObject& rect, const Vec2& screenPoint, Vec2& localPoint);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint, Vec2& localPoint);
  // Whether the screen point falls inside the object's rectangle (edges included).
  static bool RectangleContainsScreenPoint(const SceneObject& rect, const Vec2& screenPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint);
  static std::array<Vec3, 4> GetWorldCorners(const SceneObject& rect);
  // A screen-space point in a canvas's own units (relative to its centre); the inverse of the canvas mapping.
  static Vec2 ScreenToCanvasPoint(const Canvas& canvas, const Vec2& screenPoint);
};

}  // namespace hc
