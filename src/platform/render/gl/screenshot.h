#pragma once
// Writes what the current framebuffer shows to a PNG file.
#include <string>

namespace hc::gl {

// False, with the reason in `error`, when the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace hc::gl
