#pragma once
// Where the full-screen advert puts its parts, in screen pixels (origin bottom-left): shared by the
// drawing and by the input that presses its close button.
#include <algorithm>

#include "platform/ui/rect.h"

namespace hc::gl {

struct AdvertLayout {
  float unit = 1;  // pixels per reference pixel (1280 x 720)
  Rect banner, countdown, notice, close;
};

inline AdvertLayout LayOutAdvert(int width, int height) {
  AdvertLayout l;
  const float w = float(width), h = float(height);
  l.unit = std::min(w / 1280.0f, h / 720.0f);
  const float u = l.unit;
  l.banner = {w * 0.5f - 420 * u, h * 0.5f - 140 * u, 840 * u, 280 * u};
  l.countdown = {w - 220 * u, h - 70 * u, 200 * u, 50 * u};
  l.notice = {w * 0.5f - 420 * u, h * 0.5f - 220 * u, 840 * u, 60 * u};
  l.close = {w - 180 * u, h - 140 * u, 150 * u, 56 * u};
  return l;
}

}  // namespace hc::gl
