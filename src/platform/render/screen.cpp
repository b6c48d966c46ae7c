/*
 * Changes the screen's width and height together, so one bad dimension leaves both as they were.
 */
#include "platform/render/screen.h"

#include "platform/log.h"

namespace hc {

bool Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    log::Warning("screen size {}x{} refused; kept {}x{}", width, height, width_, height_);
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

}  // namespace hc
