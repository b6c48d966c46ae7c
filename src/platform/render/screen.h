#pragma once
// The screen the game is shown on, in pixels. The desktop client sets it from its window; headless runs
// and tests set it by hand. Cameras take their aspect from it and canvases their scale.
#include "platform/world.h"

namespace hc {

class Screen : public WorldSystem {
 public:
  explicit Screen(World&) {}
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {float(width_), float(height_)}; }
  // Sizes below one pixel are refused with a warning and the old size kept.
  bool SetSize(int width, int height);

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
};

}  // namespace hc
