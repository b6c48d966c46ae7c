#pragma once
// Images: a sprite drawn over the element's rectangle, optionally only partly (a filled image shows
// fillAmount of it, growing horizontally, vertically or round the centre).
#include "platform/ui/graphic.h"
#include "platform/ui/sprites.h"

namespace hc {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const EnumName<ImageType>> EnumNames(ImageType);
std::span<const EnumName<FillMethod>> EnumNames(FillMethod);

class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1 (read through fill(), which clamps)
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  HC_FIELDS_BASE(Image, Graphic, sprite, type, fillMethod, fillAmount, fillOrigin, fillClockwise, preserveAspect)

  void SetSprite(SpriteRef s) { sprite = std::move(s); }
  void SetFillAmount(float f);
  float fill() const;
  // Resizes the rectangle to the sprite's pixel size (anchors collapse to anchorMin). Warns and changes
  // nothing without a sprite or when the sprite is not listed in content/ui/sprites.json.
  bool SetNativeSize();
};

}  // namespace hc
