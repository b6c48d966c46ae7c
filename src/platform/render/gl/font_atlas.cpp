/*
 * Rasterises glyphs on demand into one CPU-side coverage bitmap and mirrors it in a GL texture.
 * Load must succeed first, because it sets the scale that glyph metrics and bitmaps are made with.
 * Get packs new glyphs into rows and marks the bitmap dirty; Texture uploads it when dirty, so
 * glyphs fetched after that call appear in the texture only after the next one. The UTF-8 decoder
 * and the content scan supply code points to seed the atlas with.
 */
#include "platform/render/gl/font_atlas.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log.h"
#include "platform/reflect.h"

namespace hc::gl {

struct FontAtlas::Impl {
  // Must live as long as info, which points into these bytes rather than copying them.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1;
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()), pixels_(size_t(kAtlasSize) * kAtlasSize, 0) {}

FontAtlas::~FontAtlas() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "font file " + file + " cannot be read";
    return false;
  }
  impl_->data.assign(std::istreambuf_iterator<char>(in), {});
  int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
    error = "font file " + file + " is not a usable TrueType font";
    return false;
  }
  // The scale makes ascent minus descent equal kBaseSize. Descent is normally negative, being
  // measured upwards from the baseline.
  impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, kBaseSize);
  int a, d, g;
  stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
  ascent_ = a * impl_->scale;
  descent_ = d * impl_->scale;
  lineGap_ = g * impl_->scale;
  return true;
}

const FontAtlas::Glyph& FontAtlas::Get(uint32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  int adv, lsb;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  g.advance = adv * impl_->scale;
  int x0, y0, x1, y1;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), impl_->scale, impl_->scale, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  if (w > 0 && h > 0) {
    // Glyphs fill rows from left to right with a one-pixel gap, so linear filtering does not pick
    // up a neighbour. With the pen at 2017, a glyph 30 wide gives 2048 and opens a new row below
    // the tallest glyph of the current one.
    if (penX_ + w + 1 >= kAtlasSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + h + 1 < kAtlasSize) {
      stbtt_MakeCodepointBitmap(&impl_->info, &pixels_[size_t(penY_) * kAtlasSize + penX_], w, h, kAtlasSize,
                                impl_->scale, impl_->scale, static_cast<int>(cp));
      g.u0 = float(penX_) / kAtlasSize;
      g.v0 = float(penY_) / kAtlasSize;
      g.u1 = float(penX_ + w) / kAtlasSize;
      g.v1 = float(penY_ + h) / kAtlasSize;
      // stb's boxes are y-down from the baseline.
      g.x0 = float(x0);
      g.x1 = float(x1);
      // Flipping the sign also swaps the edges: a letter with stb box -28..0 gets y0 = 0 and y1 =
      // 28. The bitmap is stored top row first, so v0 belongs to the upper edge y1 and v1 to the
      // lower edge y0.
      g.y0 = float(-y1);
      g.y1 = float(-y0);
      g.empty = false;
      penX_ += w + 1;
      rowHeight_ = std::max(rowHeight_, h);
      dirty_ = true;
    } else {
      log::Warning("font atlas full: the character U+{:04X} is not drawn", cp);
    }
  }
  // Blank glyphs and those that found no room are cached too, keeping their advance, so the
  // warning appears once per character. Map nodes do not move, so the returned reference survives
  // later insertions.
  return glyphs_.emplace(cp, g).first->second;
}

GLuint FontAtlas::Texture() {
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // One coverage channel read as white with that alpha, so the UI shader treats it like any picture.
    GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  // True on the first call as well, which gives the texture its storage. The whole 4 MiB bitmap is
  // sent each time, so it is cheaper to fetch many glyphs before asking for the texture.
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    dirty_ = false;
  }
  return texture_;
}

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // The number of continuation bytes, read from the lead byte's high bits; -1 marks a byte that
    // cannot start a sequence.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For C3 A9, n is 1, the lead gives 3, and (3 << 6) |
    // 0x29 is U+00E9.
    uint32_t cp = n == 0 ? c : c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 41 gives
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

namespace {
void CollectStrings(const Json& j, std::set<uint32_t>& out) {
  if (j.is_string()) {
    for (uint32_t cp : DecodeUtf8(j.get<std::string>())) out.insert(cp);
  } else if (j.is_array() || j.is_object()) {
    // Iterating over an object yields its values, so keys are not collected.
    for (const auto& v : j) CollectStrings(v, out);
  }
}
}  // namespace

std::set<uint32_t> ContentCharacters(const std::string& root) {
  std::set<uint32_t> out;
  for (uint32_t c = 32; c < 127; ++c) out.insert(c);
  std::error_code ec;
  // With the error code form, a missing root throws nothing and leaves just the printable ASCII
  // set; an error on the way ends the scan with what was found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::ifstream in(it->path());
    // Parsing without exceptions turns a malformed file into a discarded value, which is then
    // skipped.
    Json j = Json::parse(in, nullptr, false);
    if (!j.is_discarded()) CollectStrings(j, out);
  }
  return out;
}

}  // namespace hc::gl
