/*
 * Answers how a graphic looks and where it is by combining its own fields with its ancestors'
 * groups and layout. A colour alpha of 0.5 under a group alpha of 0.5 draws at 0.25.
 */
#include "platform/ui/graphic.h"

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace hc {

Color Graphic::EffectiveColor() const {
  float groupAlpha = CanvasGroup::AlphaAt(object());
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

Canvas* Graphic::canvas() const { return Canvas::RootOf(object()); }

Rect Graphic::rect() const { return ComputeLayout(object()).rect; }

bool Graphic::Raycast(const Vec2& screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(object(), screenPoint);
}

}  // namespace hc
