/*
 * Reads the back buffer as RGBA, turns the rows over and writes them as an opaque PNG, so it has
 * to run before the buffers are swapped.
 */
#include "platform/render/gl/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <vector>

#include "platform/render/gl/gl.h"

namespace hc::gl {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
  std::vector<unsigned char> px(size_t(width) * height * 4), flipped(px.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom-up, PNG rows top-down.
  const size_t row = size_t(width) * 4;
  for (int y = 0; y < height; ++y) std::copy_n(&px[(height - 1 - y) * row], row, &flipped[y * row]);
  // Blending can leave any alpha in the framebuffer; 255 keeps the saved picture from showing
  // see-through.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    error = "the screenshot " + path + " could not be written";
    return false;
  }
  return true;
}

}  // namespace hc::gl
