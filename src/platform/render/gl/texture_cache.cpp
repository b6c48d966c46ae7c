#include "platform/render/gl/texture_cache.h"

#include <stb/stb_image.h>

#include "platform/content.h"
#include "platform/files.h"
#include "platform/log.h"

namespace hc::gl {

TextureCache::~TextureCache() {
  for (auto& [name, t] : textures_)
    if (t && t != white_) glDeleteTextures(1, &t);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::White() {
  if (!white_) {
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

GLuint TextureCache::Upload(const std::string& name, int width, int height, const unsigned char* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  // One mipmap level per pixel: blending two costs a software rasteriser twice the fetches for a
  // difference hardly seen on pictures drawn near their own size (the screens' sprites).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_[name] = t;
  return t;
}

GLuint TextureCache::Find(const std::string& name) {
  if (name.empty()) return White();
  if (auto d = drawn_.find(name); d != drawn_.end()) return d->second;
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  if (!StaysInContent(name)) {
    log::Warning("texture \"{}\": a texture name may not lead out of the content folder; drawn white", name);
    textures_[name] = White();
    return White();
  }
  // A name with an extension is a file under the content folder ("ui/sprites/Btn_Blue.png"); any other
  // name, with or without folders ("ui/Btn_Blue", "Asphalt"), is a picture of content/textures.
  const size_t slash = name.rfind('/');
  const bool isFile = name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
  const std::string path = ContentRoot() + "/" + (isFile ? name : "textures/" + name + ".png");
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!px) {
    log::Warning("texture \"{}\": no readable file {}; drawn white", name, path);
    textures_[name] = White();
    return White();
  }
  GLuint t = Upload(name, w, h, px);
  stbi_image_free(px);
  return t;
}

}  // namespace hc::gl
