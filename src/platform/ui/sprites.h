#pragma once
// Sprites and fonts are referenced by name. content/ui/sprites.json lists the sprites with their pixel
// sizes (what SetNativeSize uses) and, optionally, the texture and the pixel rectangle they come from:
//   { "sprites": { "FlyBtn": {"size": [128, 128]}, "Icon_Coin": {"size": [64, 64], "texture": "atlas_hud",
//                  "rect": {"x": 0, "y": 0, "width": 64, "height": 64}},
//                  "Btn_Blue": {"size": [240, 80], "border": [30, 30, 30, 30]} } }
// content/ui/fonts.json maps font names to font files for the client:
//   { "fonts": { "Default": {"file": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"} } }
// A content field naming a sprite or font that is not listed is an error naming the file and the field.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/ui/rect.h"

namespace hc {

struct SpriteInfo {
  Vec2 size{0, 0};
  std::string texture;  // empty: a texture of the sprite's own name
  Rect rect;            // in the texture, pixels; zero size: the whole texture
  // Pixels at the left, bottom, right and top edges that a sliced image keeps at their own size (its
  // corners), stretching only the middle.
  Vec4 border{0, 0, 0, 0};
  HC_STRUCT(SpriteInfo, size, texture, rect, border)
};

struct FontInfo {
  std::string file;
  HC_STRUCT(FontInfo, file)
};

// One list of named entries read from a content file on first use.
template <class Info>
class NamedLibrary {
 public:
  NamedLibrary(const char* file, const char* key) : file_(file), key_(key) {}
  // Null when unknown; a broken file throws ContentError naming it.
  const Info* Find(std::string_view name);
  void Add(std::string name, Info info) { entries_[std::move(name)] = std::move(info); }
  void Clear() {
    entries_.clear();
    loaded_ = false;
  }

 private:
  void EnsureLoaded();
  const char* file_;
  const char* key_;
  std::map<std::string, Info, std::less<>> entries_;
  bool loaded_ = false;
};

using SpriteLibrary = NamedLibrary<SpriteInfo>;
using FontLibrary = NamedLibrary<FontInfo>;
SpriteLibrary& Sprites();
FontLibrary& Fonts();

// A sprite field: the sprite's name (empty: none).
struct SpriteRef {
  std::string name;
  SpriteRef() = default;
  SpriteRef(std::string n) : name(std::move(n)) {}
  SpriteRef(const char* n) : name(n) {}
  bool empty() const { return name.empty(); }
  bool operator==(const SpriteRef&) const = default;
};
void ReadContent(const Json& j, SpriteRef& out, ReadContext& ctx);
inline Json WriteContent(const SpriteRef& s) { return s.name; }

// A font field: the font's name.
struct FontRef {
  std::string name = "Default";
  FontRef() = default;
  FontRef(std::string n) : name(std::move(n)) {}
  FontRef(const char* n) : name(n) {}
  bool operator==(const FontRef&) const = default;
};
void ReadContent(const Json& j, FontRef& out, ReadContext& ctx);
inline Json WriteContent(const FontRef& f) { return f.name; }

}  // namespace hc
