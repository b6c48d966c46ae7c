#pragma once
// Raw images: a whole texture (not a sprite) drawn over the rectangle, through a uv window.
#include <string>

#include "platform/ui/graphic.h"

namespace hc {

class RawImage : public Graphic {
 public:
  std::string texture;
  Rect uvRect{0, 0, 1, 1};
  HC_FIELDS_BASE(RawImage, Graphic, texture, uvRect)
};

}  // namespace hc
