#pragma once
// Draws the screen-space UI: root canvases by sorting order, each subtree in hierarchy order (parents
// under children, earlier siblings under later ones): images (sprites, fills, sliced and tiled), raw images and texts with
// their vertical gradient, all with the canvas groups' opacity. Everything is one vertex stream drawn in
// as few calls as the textures allow.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/gl/advert_layout.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/shader.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/ui/strings.h"

namespace hc {
class World;
class SceneObject;
class Image;
class Text;
class RawImage;
struct AdvertScreen;
struct Rect;
}  // namespace hc

namespace hc::gl {

// One drawn element, in screen pixels (origin bottom-left): what a check or a tool can ask about.
struct DrawnElement {
  std::string path;
  std::string kind;  // "Image", "RawImage" or "Text"
  std::string text;
  float x0, y0, x1, y1;
};

class UIRenderer {
 public:
  UIRenderer(TextureCache& textures);
  ~UIRenderer();
  bool Init(std::string& error);
  // Rasterises the content's characters ahead of time in every font the content names.
  void Seed(const std::string& contentRoot);
  void Draw(World& world, int width, int height, int& drawCalls);
  // The advertising network's full-screen advert over everything: countdown, reward notice, close button.
  void DrawAdvert(const AdvertScreen& ad, int width, int height);
  // What the last Draw showed, in drawing order.
  const std::vector<DrawnElement>& drawn() const { return drawn_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  FontAtlas* FontFor(const std::string& name);
  void Quad(GLuint tex, const Vec2 p[4], const Vec2 uv[4], const Vec4 col[4]);
  void DrawImage(const SceneObject& o, const Image& img);
  // A tutorial mask (materials "UI/GuideCircle" and "UI/GuideRect"): its colour over everything but the
  // hole its material's "_Center" and "_Slider" (or "_SliderX", "_SliderY") describe. False for others.
  bool DrawGuideMask(const SceneObject& o, const Image& img);
  void DrawRaw(const SceneObject& o, const RawImage& img);
  void DrawText(const SceneObject& o, const Text& t);
  // Lays out and queues a string in a rectangle of local units; false when nothing is drawn.
  bool TextRun(FontAtlas& font, const std::string& s, const Rect& r, const Mat4& toScreen, float fontSize,
               int alignment, float lineSpacing, const std::function<Vec4(float)>& colorAt, Rect& drawnBox);
  void Flush(int& drawCalls);
  // Remembers which roots hold a canvas; searched again when the roots change and every kSearchEvery
  // frames (a canvas added deep inside an existing root shows up within that many frames).
  void FindCanvasRoots(World& world);
  Language language_ = Language::Chinese;  // the world's, taken each frame for the advert's own texts
  static constexpr int kSearchEvery = 30;
  static constexpr size_t kMaxTiles = 1024;  // a tiled image of more tiles is stretched instead

  TextureCache& textures_;
  Shader shader_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<std::pair<GLuint, size_t>> runs_;  // texture and the first vertex it draws
  std::map<std::string, std::unique_ptr<FontAtlas>, std::less<>> fonts_;  // null: unusable
  std::vector<DrawnElement> drawn_;
  std::vector<SceneObject*> roots_, canvasRoots_;
  int framesSinceSearch_ = 0;
};

}  // namespace hc::gl
