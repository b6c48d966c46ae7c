#include "platform/render/gl/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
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
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  // Encoded in memory and written through a temporary file, so a full disk leaves the old picture (or
  // none) and an error, never a cut-off PNG.
  std::string png;
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), size); };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), static_cast<int>(row)) ||
      !WriteTextFile(path, png)) {
    error = "the screenshot " + path + " could not be written";
    return false;
  }
  return true;
}

}  // namespace hc::gl
