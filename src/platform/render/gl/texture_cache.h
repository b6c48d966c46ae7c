#pragma once
// Textures by name: content/textures/<name>.png (folders allowed: "ui/Btn_Blue"), or a file under the
// content folder when the name has an extension, loaded on first use. A name with no file draws white
// (and is reported once), so a missing picture never stops the game.
#include <map>
#include <string>

#include "platform/render/gl/gl.h"

namespace hc::gl {

class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();
  GLuint White();
  // The texture of that name, or White() when it cannot be loaded.
  GLuint Find(const std::string& name);
  // A texture from RGBA8 pixels, owned by the cache under that name.
  GLuint Upload(const std::string& name, int width, int height, const unsigned char* rgba);
  // A picture drawn each frame (a camera's target) that the name stands for from now on, over any file
  // of that name. The cache does not own it.
  void SetDrawn(const std::string& name, GLuint texture) { drawn_[name] = texture; }

 private:
  std::map<std::string, GLuint, std::less<>> textures_;
  std::map<std::string, GLuint, std::less<>> drawn_;
  GLuint white_ = 0;
};

}  // namespace hc::gl
