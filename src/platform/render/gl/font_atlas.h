#pragma once
// A glyph atlas for one font file: glyphs are rasterised when first needed (the client seeds it with the
// characters its content uses), so a CJK font costs only the characters the game shows.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/gl/gl.h"

namespace hc::gl {

class FontAtlas {
 public:
  static constexpr float kBaseSize = 40;  // pixel height glyphs are rasterised at
  static constexpr int kAtlasSize = 2048;

  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box relative to the pen on the baseline, y up, at kBaseSize
    float advance = 0;
    bool empty = true;
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  // Reads the font file (the first face of a collection); false with a message naming the file.
  bool Load(const std::string& file, std::string& error);
  const Glyph& Get(uint32_t codepoint);
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // The atlas texture, with newly rasterised glyphs uploaded.
  GLuint Texture();
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::map<uint32_t, Glyph> glyphs_;
  std::vector<unsigned char> pixels_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = true;
  GLuint texture_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
// Every character that appears in a string of the content files under `root` (JSON files, recursively).
std::set<uint32_t> ContentCharacters(const std::string& root);

}  // namespace hc::gl
