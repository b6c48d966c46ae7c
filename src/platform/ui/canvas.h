#pragma once
// Canvases: the roots of screen-space UI. A canvas covers the whole screen; its children are laid out in
// canvas units, which are screen pixels divided by the canvas's scale factor:
//   ConstantPixelSize   - the factor is `scaleFactor` (1: one unit is one pixel);
//   ScaleWithScreenSize - the factor makes `referenceResolution` fit the screen, blending between matching
//                         the width (matchWidthOrHeight 0) and the height (1) on a logarithmic scale.
// Higher sortingOrder draws later and gets touches first. A canvas inside another canvas's subtree is laid
// out as a plain rectangle of its parent.
//
// Touch filter: a predicate on the screen point of a touch. When it returns true the canvas takes the touch
// and nothing under it (on this canvas or any canvas drawn before it) receives it; a tutorial mask uses it
// to let touches through only over the control it highlights.
#include <functional>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ui/rect.h"

namespace hc {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
std::span<const EnumName<CanvasScaleMode>> EnumNames(CanvasScaleMode);

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0;
  HC_FIELDS(Canvas, sortingOrder, scaleMode, scaleFactor, referenceResolution, matchWidthOrHeight)

  using TouchFilter = std::function<bool(const Vec2& screenPoint)>;
  void SetTouchFilter(TouchFilter f) { touchFilter_ = std::move(f); }
  const TouchFilter& touchFilter() const { return touchFilter_; }
  // True when the filter takes a touch at this point.
  bool Swallows(const Vec2& screenPoint) const { return touchFilter_ && touchFilter_(screenPoint); }

  // Screen pixels per canvas unit, for the current screen.
  float ComputedScaleFactor() const;
  // The canvas's rectangle in canvas units, centred on its pivot (the screen centre).
  Rect rect() const;
  // The outermost canvas holding this object (null if none).
  static Canvas* RootOf(const SceneObject& o);
  // True when no canvas lies above this one.
  bool isRootCanvas() const;

  // A switched-on canvas is known to the event system, which then never searches the scene for canvases.
  void OnEnable() override;
  void OnDisable() override;

 private:
  TouchFilter touchFilter_;
};

}  // namespace hc
