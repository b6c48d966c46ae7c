/*
 * Turns a world's active screen UI into one stream of coloured, textured triangles and hands it to
 * OpenGL at the end of the frame. Draw finds the root canvases, walks each subtree depth first,
 * and the image and text painters append to vertices_ through Quad, which opens a new run when the
 * texture changes; Flush then issues one draw call per run. Painters lay out in the element's
 * local rectangle and convert corners to screen pixels on the CPU, so vertex order alone decides
 * what covers what. Init must have succeeded before Draw. Painters also note what they queued in
 * drawn_, which stays readable until the next Draw clears it.
 */
#include "platform/render/gl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_types.h"

#include "platform/log.h"
#include "platform/render/gl/image_pieces.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprites.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace hc::gl {

namespace {
// Positions arrive in screen pixels with the origin at the bottom left and are mapped to clip
// space here: on a screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVS = R"(#version 330 core
layout(location=0) in vec2 aPos; layout(location=1) in vec2 aUv; layout(location=2) in vec4 aColor;
uniform vec2 uScreen; out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); })";
// The texture is multiplied by the vertex colour, so a plain coloured box is a quad with the
// cache's white texture and needs no shader of its own.
const char* kFS = R"(#version 330 core
in vec2 vUv; in vec4 vColor; uniform sampler2D uTex; out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; })";

Vec4 V(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Vec2 ToScreen(const Mat4& m, Vec2 p) { return Vec2(m * Vec4(p, 0, 1)); }

// The point where a ray from the centre of a rectangle at an angle leaves it.
Vec2 EdgePoint(const Rect& r, float angle) {
  // The ray is stretched until it meets the nearer pair of sides. In a 200 by 100 rectangle at 45
  // degrees, tx is 100 / 0.707 = 141 and ty is 50 / 0.707 = 71, so the point lies 71 along the
  // ray, on the top edge. A ray parallel to a pair of sides gets 1e9 for it instead of a division
  // by zero.
  Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  Vec2 d{std::cos(angle), std::sin(angle)};
  float tx = std::abs(d.x) > 1e-6f ? (r.width * 0.5f) / std::abs(d.x) : 1e9f;
  float ty = std::abs(d.y) > 1e-6f ? (r.height * 0.5f) / std::abs(d.y) : 1e9f;
  return c + d * std::min(tx, ty);
}

// Tags are removed without being applied: "<color=red>Hi</color>" is drawn as "Hi" in the text's
// own colour. The pattern is static because compiling a regex for each text in each frame would be
// costly.
std::string StripTags(const std::string& s) {
  static const std::regex tag("</?(b|i|color|size|material|quad)[^>]*>");
  return std::regex_replace(s, tag, "");
}
}  // namespace

// Keeps a reference to the cache, so the cache has to outlive this renderer.
UIRenderer::UIRenderer(TextureCache& textures) : textures_(textures) {}

// Needs the GL context to be current still. If Init never got as far as creating the two objects
// their names are 0, which GL ignores.
UIRenderer::~UIRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

// The vertex array records the attribute layout once, and Draw merely binds it again. Strides and
// offsets follow Vertex: position at float 0, texture coordinates at float 2, colour at float 4. A
// field added to or moved in Vertex must be matched here and in Quad.
bool UIRenderer::Init(std::string& error) {
  if (!shader_.Build("ui", kVS, kFS, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// Returns a font ready for use, falling back to "Default", or null when "Default" itself is
// unusable. A failed font is stored as a null entry, so its file is tried and its error logged
// once rather than for each text in each frame. The test against "Default" is what ends the
// recursion.
FontAtlas* UIRenderer::FontFor(const std::string& name) {
  auto it = fonts_.find(name);
  if (it != fonts_.end()) return it->second ? it->second.get() : (name != "Default" ? FontFor("Default") : nullptr);
  std::unique_ptr<FontAtlas> atlas;
  const FontInfo* info = nullptr;
  // A font list that throws is handled like a font that is not listed, so bad font data costs the
  // texts their typeface and not the whole frame.
  try {
    info = Fonts().Find(name);
  } catch (const std::exception& e) {
    log::Error("{}", e.what());
  }
  if (!info) {
    log::Error("font \"{}\" is not listed in content/ui/fonts.json; its texts use the default font", name);
  } else {
    atlas = std::make_unique<FontAtlas>();
    std::string error;
    if (!atlas->Load(info->file, error)) {
      log::Error("font \"{}\": {}; its texts use the default font (install fonts-wqy-microhei)", name, error);
      atlas.reset();
    }
  }
  // The raw pointer is taken before the move empties atlas. It stays good afterwards because the
  // map holds the atlas through a unique_ptr.
  FontAtlas* raw = atlas.get();
  fonts_[name] = std::move(atlas);
  if (!raw && name != "Default") return FontFor("Default");
  return raw;
}

void UIRenderer::Seed(const std::string& contentRoot) {
  std::set<uint32_t> chars = ContentCharacters(contentRoot);
  // Both scripts: the content's Chinese and, for English and the numbers the code writes, printable ASCII.
  for (uint32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
  // Asking for a glyph is enough to have it prepared, so the results are dropped. Without a usable
  // default font nothing is seeded.
  if (FontAtlas* f = FontFor("Default"))
    for (uint32_t c : chars) f->Get(c);
}

// Corners go round the rectangle, and the two triangles share the diagonal from corner 0 to corner
// 2. A run stores the vertex count before its first quad: two quads in texture A and then one in B
// give runs (A, 0) and (B, 12).
void UIRenderer::Quad(GLuint tex, const Vec2 p[4], const Vec2 uv[4], const Vec4 col[4]) {
  if (runs_.empty() || runs_.back().first != tex) runs_.push_back({tex, vertices_.size()});
  for (int i : {0, 1, 2, 0, 2, 3})
    vertices_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, col[i].x, col[i].y, col[i].z, col[i].w});
}

// The result says whether the image was a mask, not whether something was drawn. A fully
// transparent mask still returns true, since DrawImage would otherwise go on to treat it as an
// ordinary picture.
bool UIRenderer::DrawGuideMask(const SceneObject& o, const Image& img) {
  const Material* m = img.material.get();
  if (!m || (m->shader() != "UI/GuideCircle" && m->shader() != "UI/GuideRect")) return false;
  UILayout lay = ComputeLayout(o);
  const Rect r = lay.rect;
  const Color c = img.EffectiveColor();
  if (c.a <= 0.001f) return true;
  const Vec4 col[4] = {V(c), V(c), V(c), V(c)};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const GLuint tex = textures_.White();
  const Vec4 centre4 = m->GetVector("_Center");
  // Keeping the hole's centre inside the rectangle means the distances from it to the four sides
  // are never negative, which both shapes below rely on.
  const Vec2 hc{std::clamp(centre4.x, r.x, r.x + r.width), std::clamp(centre4.y, r.y, r.y + r.height)};
  auto quad = [&](Vec2 a, Vec2 b, Vec2 cc, Vec2 d) {
    Vec2 p[4] = {ToScreen(lay.toScreen, a), ToScreen(lay.toScreen, b), ToScreen(lay.toScreen, cc),
                 ToScreen(lay.toScreen, d)};
    Quad(tex, p, uv, col);
  };
  if (m->shader() == "UI/GuideRect") {
    // Four bands round the hole.
    const float x0 = std::max(r.x, hc.x - m->GetFloat("_SliderX")), x1 = std::min(r.x + r.width, hc.x + m->GetFloat("_SliderX"));
    // In a rectangle from 0 to 100 with the centre at (50, 40) and half sizes 10 and 20, the hole
    // spans 40 to 60 across and 20 to 60 up. The lower and upper bands take the full width and the
    // side bands just the height between them, because overlapping bands would darken a
    // translucent mask twice.
    const float y0 = std::max(r.y, hc.y - m->GetFloat("_SliderY")), y1 = std::min(r.y + r.height, hc.y + m->GetFloat("_SliderY"));
    const float L = r.x, R = r.x + r.width, B = r.y, T = r.y + r.height;
    quad({L, B}, {R, B}, {R, y0}, {L, y0});
    quad({L, y1}, {R, y1}, {R, T}, {L, T});
    quad({L, y0}, {x0, y0}, {x0, y1}, {L, y1});
    quad({x1, y0}, {R, y0}, {R, y1}, {x1, y1});
    Vec2 lo = ToScreen(lay.toScreen, {r.x, r.y}), hi = ToScreen(lay.toScreen, {r.x + r.width, r.y + r.height});
    drawn_.push_back({o.path(), "Image", "", std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
    return true;
  }
  // Strips from the circle out to the rectangle's edge, with rays through its four corners so no corner is
  // cut off.
  const float radius = std::max(0.0f, m->GetFloat("_Slider"));
  constexpr float kTau = 6.28318531f;
  std::vector<float> angles;
  // Rays 3.75 degrees apart approximate the circle. The four corner rays join them below and are
  // then sorted in, so neighbouring entries always bound one strip.
  for (int i = 0; i < 96; ++i) angles.push_back(kTau * i / 96);
  for (Vec2 k : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}}) {
    // atan2 answers between minus pi and pi, while the regular rays run from 0 to a full turn.
    // Negative angles are moved up by a turn so that one sort orders both kinds.
    float a = std::atan2(k.y - hc.y, k.x - hc.x);
    angles.push_back(a < 0 ? a + kTau : a);
  }
  std::sort(angles.begin(), angles.end());
  // Gives the inner and outer ends of a ray, with t the distance to the first side it meets. With
  // t = 50, a radius of 20 gives ends at 20 and 50. A radius of 80 gives 50 for both, so the strip
  // has no area and the hole runs to the rectangle's edge.
  auto edge = [&](float a) {
    const Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - hc.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - hc.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - hc.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - hc.y) / d.y);
    return std::pair{hc + d * std::min(radius, t), hc + d * t};
  };
  for (size_t i = 0; i < angles.size(); ++i) {
    // The last strip closes the ring by pairing the last ray with the first one a full turn later.
    const float a = angles[i], b = i + 1 < angles.size() ? angles[i + 1] : angles[0] + kTau;
    const auto [ia, oa] = edge(a);
    const auto [ib, ob] = edge(b);
    quad(ia, oa, ob, ib);
  }
  Vec2 lo = ToScreen(lay.toScreen, {r.x, r.y}), hi = ToScreen(lay.toScreen, {r.x + r.width, r.y + r.height});
  drawn_.push_back({o.path(), "Image", "", std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
  return true;
}

// Queues an image by its type: a fan for a partly filled radial one, several pieces for sliced and
// tiled ones, and a single quad for the rest. An image that is transparent or has a fill of zero
// leaves no entry in drawn_ either.
void UIRenderer::DrawImage(const SceneObject& o, const Image& img) {
  if (DrawGuideMask(o, img)) return;
  UILayout lay = ComputeLayout(o);
  Rect r = lay.rect;
  Color c = img.EffectiveColor();
  if (c.a <= 0.001f) return;
  GLuint tex = textures_.White();
  Vec2 uvMin{0, 0}, uvMax{1, 1};
  const SpriteInfo* info = img.sprite.empty() ? nullptr : Sprites().Find(img.sprite.name);
  {
    if (info) {
      tex = textures_.Find(info->texture.empty() ? img.sprite.name : info->texture);
      // A sprite cut from a shared texture uses its own rectangle of it.
      if (info->rect.width > 0 && info->rect.height > 0 && tex != textures_.White()) {
        GLint tw = 1, th = 1;
        // Binding here just serves the size query, as Flush binds each run's texture itself. A
        // rectangle starting at 64 and 32 wide in a texture 256 wide gives u from 0.25 to 0.375.
        glBindTexture(GL_TEXTURE_2D, tex);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
        uvMin = {info->rect.x / tw, info->rect.y / th};
        uvMax = {(info->rect.x + info->rect.width) / tw, (info->rect.y + info->rect.height) / th};
      }
    }
  }
  Vec4 col[4] = {V(c), V(c), V(c), V(c)};
  // Maps a local point to the sprite's part of the texture by its place in the full rectangle.
  // Partly filled images therefore show a cropped picture, not a squeezed one. The lower bound on
  // the size avoids dividing by zero in a flat rectangle.
  auto uvAt = [&](Vec2 local) {
    Vec2 t{(local.x - r.x) / std::max(r.width, 1e-6f), (local.y - r.y) / std::max(r.height, 1e-6f)};
    return uvMin + (uvMax - uvMin) * t;
  };
  float fill = img.type == ImageType::Filled ? img.fill() : 1.0f;
  if (fill <= 0) return;
  if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Radial360 && fill < 1) {
    // A fan from the centre, starting at the origin side and sweeping the filled share.
    const float start = (-90.0f + 90.0f * img.fillOrigin) * 3.14159265f / 180.0f;
    // Angles count counter-clockwise from the right, so origins 0 to 3 start at the bottom, right,
    // top and left, and a clockwise fill needs a negative sweep. A quarter fill uses 64 * 0.25 =
    // 16 slices.
    const float sweep = 2 * 3.14159265f * fill * (img.fillClockwise ? -1 : 1);
    const int steps = std::max(2, static_cast<int>(64 * fill));
    Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    for (int i = 0; i < steps; ++i) {
      Vec2 a = EdgePoint(r, start + sweep * i / steps), b = EdgePoint(r, start + sweep * (i + 1) / steps);
      // The centre appears twice, which turns the second triangle of each quad into nothing and
      // lets a fan slice go through Quad.
      Vec2 p[4] = {ToScreen(lay.toScreen, centre), ToScreen(lay.toScreen, a), ToScreen(lay.toScreen, b),
                   ToScreen(lay.toScreen, centre)};
      Vec2 uv[4] = {uvAt(centre), uvAt(a), uvAt(b), uvAt(centre)};
      // Without sprite information there is no border or tile size to go by, so such an image
      // takes the single stretched quad below.
      Quad(tex, p, uv, col);
    }
  } else if ((img.type == ImageType::Sliced || img.type == ImageType::Tiled) && info) {
    // Corners kept at their size, or the sprite repeated at its size: pieces of the rectangle.
    const Vec2 size = info->rect.width > 0 && info->rect.height > 0 ? Vec2{info->rect.width, info->rect.height} : info->size;
    auto pieces = img.type == ImageType::Sliced ? SlicedPieces(r, info->border, size, uvMin, uvMax)
                                                : TiledPieces(r, size, uvMin, uvMax, kMaxTiles);
    for (const ImagePiece& piece : pieces) {
      const Rect& f = piece.local;
      Vec2 l[4] = {{f.x, f.y}, {f.x + f.width, f.y}, {f.x + f.width, f.y + f.height}, {f.x, f.y + f.height}};
      Vec2 uv[4] = {piece.uv0, {piece.uv1.x, piece.uv0.y}, piece.uv1, {piece.uv0.x, piece.uv1.y}};
      Vec2 p[4];
      for (int i = 0; i < 4; ++i) p[i] = ToScreen(lay.toScreen, l[i]);
      Quad(tex, p, uv, col);
    }
  } else {
    Rect f = r;
    if (img.type == ImageType::Filled && fill < 1) {
      if (img.fillMethod == FillMethod::Horizontal) {
        // With a width of 200, a fill of 0.25 and origin 1, the strip is 50 wide and begins 150
        // from the left, so it grows from the right side.
        f.width = r.width * fill;
        if (img.fillOrigin == 1) f.x = r.x + r.width - f.width;
      } else {
        f.height = r.height * fill;
        if (img.fillOrigin == 1) f.y = r.y + r.height - f.height;
      }
    }
    Vec2 l[4] = {{f.x, f.y}, {f.x + f.width, f.y}, {f.x + f.width, f.y + f.height}, {f.x, f.y + f.height}};
    Vec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) p[i] = ToScreen(lay.toScreen, l[i]), uv[i] = uvAt(l[i]);
    Quad(tex, p, uv, col);
  }
  // Opposite corners can swap places under a negative scale, so minimum and maximum put the
  // recorded box back in order.
  Vec2 lo = ToScreen(lay.toScreen, {r.x, r.y}), hi = ToScreen(lay.toScreen, {r.x + r.width, r.y + r.height});
  drawn_.push_back({o.path(), "Image", "", std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

// The uvRect may reach outside 0 to 1: pictures uploaded by the cache repeat, so a width of 3
// shows the picture three times across.
void UIRenderer::DrawRaw(const SceneObject& o, const RawImage& img) {
  UILayout lay = ComputeLayout(o);
  Rect r = lay.rect;
  Color c = img.EffectiveColor();
  if (c.a <= 0.001f) return;
  GLuint tex = textures_.Find(img.texture);
  const Rect& u = img.uvRect;
  Vec2 l[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  Vec2 uv[4] = {{u.x, u.y}, {u.x + u.width, u.y}, {u.x + u.width, u.y + u.height}, {u.x, u.y + u.height}};
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = ToScreen(lay.toScreen, l[i]);
  Vec4 col[4] = {V(c), V(c), V(c), V(c)};
  Quad(tex, p, uv, col);
  drawn_.push_back({o.path(), "RawImage", "", p[0].x, p[0].y, p[2].x, p[2].y});
}

// Works in two passes, since the colour gradient runs over the height of the whole block and that
// is known after the last glyph is placed. The quads share the font's one texture and so form a
// single run. When it returns false, drawnBox is left untouched.
bool UIRenderer::TextRun(FontAtlas& font, const std::string& str, const Rect& r, const Mat4& toScreen, float fontSize,
                         int alignment, float lineSpacing, const std::function<Vec4(float)>& colorAt, Rect& drawnBox) {
  const float scale = fontSize / FontAtlas::kBaseSize;
  // Spacing multiplies the full line height. With ascent 40, descent -10, no gap, scale 0.5 and
  // spacing 1, a line is 25 high.
  const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * lineSpacing;
  // Lines broken at newlines and wherever the next character would pass the right edge.
  std::vector<std::vector<uint32_t>> lines(1);
  std::vector<float> widths(1, 0);
  for (uint32_t cp : DecodeUtf8(str)) {
    if (cp == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      continue;
    }
    float adv = font.Get(cp).advance * scale;
    // Lines break between any two characters, not at words. In a width of 100 with advances of 30,
    // three characters fit and the fourth would reach 120, so it opens a new line. A character
    // wider than the rectangle still gets a line to itself because an empty line never breaks. The
    // half unit absorbs rounding.
    if (!lines.back().empty() && widths.back() + adv > r.width + 0.5f) {
      lines.emplace_back();
      widths.push_back(0);
    }
    lines.back().push_back(cp);
    widths.back() += adv;
  }
  const float blockHeight = lineHeight * lines.size();
  const int col = alignment % 3, row = alignment / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  // The block's top edge, y growing upwards. For a rectangle from 0 to 100 and a block 40 high it
  // is 100 for upper, 70 for middle and 40 for lower text; a block that is too tall simply
  // overflows.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) * 0.5f : r.y + blockHeight;
  struct G {
    Vec2 l[4];
    Vec2 uv[4];
  };
  std::vector<G> glyphs;
  float minY = 1e30f, maxY = -1e30f;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - widths[i]) * 0.5f : r.x + r.width - widths[i];
    float baseline = top - lineHeight * i - font.ascent() * scale;
    for (uint32_t cp : lines[i]) {
      const FontAtlas::Glyph& g = font.Get(cp);
      if (!g.empty) {
        G q;
        float x0 = x + g.x0 * scale, x1 = x + g.x1 * scale, y0 = baseline + g.y0 * scale, y1 = baseline + g.y1 * scale;
        q.l[0] = {x0, y0}, q.l[1] = {x1, y0}, q.l[2] = {x1, y1}, q.l[3] = {x0, y1};
        // The bottom corners take v1 and the top ones v0, because v grows downwards in the glyph's
        // picture while y grows upwards on screen.
        q.uv[0] = {g.u0, g.v1}, q.uv[1] = {g.u1, g.v1}, q.uv[2] = {g.u1, g.v0}, q.uv[3] = {g.u0, g.v0};
        minY = std::min(minY, y0);
        maxY = std::max(maxY, y1);
        glyphs.push_back(q);
      }
      x += g.advance * scale;
    }
  }
  if (glyphs.empty()) return false;
  GLuint tex = font.Texture();
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (const G& q : glyphs) {
    Vec2 p[4];
    Vec4 c[4];
    for (int i = 0; i < 4; ++i) {
      p[i] = ToScreen(toScreen, q.l[i]);
      // The height passed on is 0 at the lowest glyph edge of the block and 1 at the highest. The
      // test avoids a division by zero when the two coincide.
      c[i] = colorAt(maxY > minY ? (q.l[i].y - minY) / (maxY - minY) : 0);
      x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x), y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
    }
    Quad(tex, p, q.uv, c);
  }
  drawnBox = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

void UIRenderer::DrawText(const SceneObject& o, const Text& t) {
  if (t.text.empty()) return;
  FontAtlas* font = FontFor(t.font.name);
  if (!font) return;
  UILayout lay = ComputeLayout(o);
  const Color tint = t.tint();
  const float alpha = CanvasGroup::AlphaAt(o);
  // The gradient's top is tested as well, so a text that is invisible by its effective colour
  // alone is still drawn if its upper end shows.
  if (t.EffectiveColor().a <= 0.001f && t.VertexColor(1).a * tint.a * alpha <= 0.001f) return;
  auto colorAt = [&](float h) {
    Color vc = t.VertexColor(h);
    return Vec4{vc.r * tint.r, vc.g * tint.g, vc.b * tint.b, vc.a * tint.a * alpha};
  };
  Rect box;
  // The authored text stays on the object; only the picture speaks the player's language.
  const std::string shown = ShownText(o.world(), t.text);
  if (TextRun(*font, t.richText ? StripTags(shown) : shown, lay.rect, lay.toScreen, float(t.fontSize),
              static_cast<int>(t.alignment), t.lineSpacing, colorAt, box))
    drawn_.push_back({o.path(), "Text", shown, box.x, box.y, box.x + box.width, box.y + box.height});
}

// Only queues quads, in screen pixels with an identity matrix, so it depends on the Flush that
// Draw makes afterwards. The backdrop is opaque and queued after the canvases, which is how it
// hides them.
void UIRenderer::DrawAdvert(const AdvertScreen& ad, int width, int height) {
  if (!ad.showing) return;
  const AdvertLayout lay = LayOutAdvert(width, height);
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  auto box = [&](const Rect& r, Vec4 c) {
    Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    Vec4 col[4] = {c, c, c, c};
    Quad(textures_.White(), p, uv, col);
  };
  box({0, 0, float(width), float(height)}, {0.05f, 0.05f, 0.08f, 1});
  box(lay.banner, {0.85f, 0.35f, 0.1f, 1});
  FontAtlas* font = FontFor("Default");
  Rect ignored;
  auto white = [](float) { return Vec4{1, 1, 1, 1}; };
  const Mat4 id(1.0f);
  const float unit = lay.unit;
  auto say = [this](std::string_view text) { return StringTable::Shared().Translate(text, language_); };
  if (font) {
    const bool rewarded = ad.format == AdFormat::Rewarded;
    TextRun(*font, say(rewarded ? "奖励视频广告" : "广告"), lay.banner, id, 48 * unit, 4, 1, white, ignored);
    // Rounding up keeps the countdown above zero until the time has really run out: 4.2 seconds
    // left shows 5, and a negative rest shows 0.
    TextRun(*font, say(std::to_string(static_cast<int>(std::ceil(std::max(ad.timeLeft, 0.0f)))) + " 秒"), lay.countdown,
            id, 32 * unit, 2, 1, white, ignored);
    if (rewarded)
      TextRun(*font, say(ad.closeButton && ad.timeLeft > 0 ? "现在关闭将得不到奖励" : "看完广告即可获得奖励"), lay.notice,
              id, 28 * unit, 4, 1, [](float) { return Vec4{1, 0.85f, 0.3f, 1}; }, ignored);
  }
  if (ad.closeButton) {
    box(lay.close, {0.9f, 0.9f, 0.9f, 1});
    if (font)
      TextRun(*font, say("关闭"), lay.close, id, 28 * unit, 4, 1, [](float) { return Vec4{0.1f, 0.1f, 0.1f, 1}; }, ignored);
  }
}

// Expects Draw to have bound the vertex array and the shader. A run ends where the next begins:
// with runs at 0 and 12 and 18 vertices in all, the calls draw 12 and 6. Clearing both lists at
// the end starts the next frame empty.
void UIRenderer::Flush(int& drawCalls) {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(), GL_STREAM_DRAW);
  for (size_t i = 0; i < runs_.size(); ++i) {
    size_t end = i + 1 < runs_.size() ? runs_[i + 1].second : vertices_.size();
    glBindTexture(GL_TEXTURE_2D, runs_[i].first);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].second), static_cast<GLsizei>(end - runs_[i].second));
    ++drawCalls;
  }
  vertices_.clear();
  runs_.clear();
}

void UIRenderer::FindCanvasRoots(World& world) {
  // The copy is what Draw compares with the world's roots on later frames to notice that one came
  // or went.
  roots_ = world.roots();
  framesSinceSearch_ = 0;
  canvasRoots_.clear();
  // Inactive objects count: a panel switched on later must be drawn the frame it appears.
  for (SceneObject* r : roots_)
    if (r->GetBehaviourInChildren<Canvas>(true)) canvasRoots_.push_back(r);
}

void UIRenderer::Draw(World& world, int width, int height, int& drawCalls) {
  drawn_.clear();
  // Root canvases in hierarchy order, then by sorting order (a stable sort keeps hierarchy order for ties).
  // Only the roots known to hold a canvas are walked each frame: the city has tens of thousands of objects.
  if (world.roots() != roots_ || ++framesSinceSearch_ >= kSearchEvery) FindCanvasRoots(world);
  std::vector<Canvas*> canvases;
  // Children are pushed in reverse, here and in the walk below, because a stack hands back the
  // last one first.
  std::vector<SceneObject*> stack(canvasRoots_.rbegin(), canvasRoots_.rend());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (auto* c = o->GetBehaviour<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
      canvases.push_back(c);
      // The search stops at a root canvas, since the drawing walk covers its whole subtree, nested
      // canvases included.
      continue;
    }
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  // Elements are told apart by drawing order alone, so the depth test must be off, and later
  // vertices blend over earlier ones.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  shader_.Use();
  shader_.Set("uScreen", Vec2{float(width), float(height)});
  shader_.Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (Canvas* c : canvases) {
    std::vector<const SceneObject*> walk{&c->object()};
    while (!walk.empty()) {
      const SceneObject* o = walk.back();
      walk.pop_back();
      if (!o->activeInHierarchy()) continue;
      // An object's own pictures are queued before its children are visited, which puts children
      // on top of their parent.
      for (const auto& b : o->behaviours()) {
        if (!b->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(b.get())) DrawImage(*o, *img);
        else if (auto* raw = dynamic_cast<const RawImage*>(b.get())) DrawRaw(*o, *raw);
        else if (auto* txt = dynamic_cast<const Text*>(b.get())) DrawText(*o, *txt);
      }
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) walk.push_back(*it);
    }
  }
  // Must be set before DrawAdvert, whose captions are translated with it.
  language_ = world.Service<TextLanguage>().current;
  if (auto* ads = world.FindService<AdService>()) DrawAdvert(ads->network().screen(), width, height);
  Flush(drawCalls);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace hc::gl
