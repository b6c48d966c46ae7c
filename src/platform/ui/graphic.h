#pragma once
// Graphics: the visible UI elements (images, raw images, texts). Each has a colour, an optional material,
// and a raycastTarget flag that decides whether it can be touched. Selectables tint their target graphic
// through `tint` (the authored colour stays as it is); the client draws with EffectiveColor().
#include "platform/behaviour.h"
#include "platform/render/material.h"
#include "platform/ui/rect.h"

namespace hc {

class Canvas;

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
  MaterialRef material;  // none: the client's default UI material
  HC_FIELDS(Graphic, color, raycastTarget, material)

  Color tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  // colour x tint, with alpha also multiplied by the canvas groups above.
  Color EffectiveColor() const;
  Canvas* canvas() const;
  // The rectangle in the object's own space and whether a screen point is on it.
  Rect rect() const;
  virtual bool Raycast(const Vec2& screenPoint) const;

 private:
  Color tint_{1, 1, 1, 1};
};

}  // namespace hc
