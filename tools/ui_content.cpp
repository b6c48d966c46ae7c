// Generates the game's screens: the sprites (drawn here into PNG files under content/textures/ui), the
// sprite list, the splash and menu scenes, and the game scene's UI template that the game scenes include.
// Run from the repository root (or pass it): `build/herocity_ui_content [repo]`. The output is checked in;
// run it again after a change here.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;
using J = nlohmann::ordered_json;

namespace {

// --- sprites ---------------------------------------------------------------------------------------------

struct Rgba {
  // Colour is kept straight, not multiplied by alpha, and the byte order is the one
  // SpriteWriter::Write puts into the PNG.
  uint8_t r, g, b, a;
};

// A pixel canvas that starts fully transparent. Row 0 is the bottom of the picture, since the
// drawing counts y upwards and SpriteWriter::Write turns the rows over. Shapes are painted in call
// order, so a later one covers an earlier one.
struct Canvas2D {
  int w, h;
  std::vector<Rgba> px;
  Canvas2D(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), Rgba{0, 0, 0, 0}) {}
  // Lays colour c over the pixel, weighted by cover, with the usual source-over rule for straight
  // alpha. Opaque red at cover 0.5 on an empty pixel gives oa 0.5, so red stays 255 and alpha
  // becomes 127 (127.5 cut down).
  void Blend(int x, int y, Rgba c, float cover) {
    // Points outside the canvas are dropped here, so shapes may hang over the edge. Negative
    // cover, which Shape produces for pixels well outside a shape, ends here as well; cover above
    // 1 is capped in the next step.
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    Rgba& d = px[static_cast<size_t>(y * w + x)];
    float a = c.a / 255.0f * std::min(cover, 1.0f);
    float da = d.a / 255.0f;
    float oa = a + da * (1 - a);
    // Dividing by the resulting alpha undoes the weighting, so a half-covered edge pixel keeps its
    // full colour and doesn't turn dark. When both alphas are 0 the division is skipped and the
    // channel becomes 0.
    auto mix = [&](uint8_t s, uint8_t t) {
      return static_cast<uint8_t>(oa > 0 ? (s * a + t * da * (1 - a)) / oa : 0);
    };
    // The braces are worked out in full before the assignment, so each mix still reads the old
    // pixel although d refers to it.
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(oa * 255)};
  }
  // Fills where the signed distance (pixels, negative inside) says so, with a one-pixel soft edge.
  void Shape(const std::function<float(float, float)>& sdf, Rgba c) {
    // Distances are taken at pixel centres, hence the added 0.5. A centre lying exactly on the
    // outline gets cover 0.5, one half a pixel inside gets 1, and one half a pixel outside gets 0.
    // That ramp is the soft edge.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) Blend(x, y, c, 0.5f - sdf(x + 0.5f, y + 0.5f));
  }
};

// Signed distance to a rectangle with half sizes hw and hh and corner radius r; r of 0 gives a
// plain rectangle. With centre 0,0, half sizes 10 and 5 and r 2, the point (12, 0) has qx 4 and qy
// -3, so the result is 4 + 0 - 2 = 2, two pixels outside.
float RoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // Measured from the rectangle shrunk by r. Both values positive means the point is beside a
  // corner, where the distance is round; otherwise the nearer straight side decides.
  float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// Signed distance to a line from a to b with round ends, r being half its thickness.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  // t is the point's projection on the line, 0 at a and 1 at b. The clamp makes points past an end
  // measure to that end, which rounds it. The divisor is the squared length, so the two ends have
  // to differ for a usable result.
  float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - r;
}

// What main needs to list a written sprite in sprites.json: its name, its size in pixels and its
// slicing border.
struct SpriteOut {
  std::string name;
  int w, h;
  int border = 0;  // the same on every edge; 0: not sliced
};

// Writes canvases as PNG files into one folder and keeps a record of each in out. main reads out
// once DrawSprites has finished, so a sprite drawn without Write would be missing both as a file
// and from the list.
class SpriteWriter {
 public:
  // Creates the folder, so a writer has to be built after main has removed the old one, not
  // before.
  explicit SpriteWriter(fs::path dir) : dir_(std::move(dir)) { fs::create_directories(dir_); }
  // The name serves as the file name and as the key in sprites.json. Writing the same name twice
  // replaces the file and, in main, the list entry too.
  void Write(const std::string& name, const Canvas2D& c, int border = 0) {
    fs::path p = dir_ / (name + ".png");
    std::vector<uint8_t> bytes;
    bytes.reserve(c.px.size() * 4);
    // PNG rows go top to bottom; the drawing above counts y upwards.
    for (int y = c.h - 1; y >= 0; --y)
      for (int x = 0; x < c.w; ++x) {
        // Rows are visited from the last to the first, so the canvas's top row becomes the first
        // bytes of the image.
        const Rgba& q = c.px[static_cast<size_t>(y * c.w + x)];
        bytes.insert(bytes.end(), {q.r, q.g, q.b, q.a});
      }
    // 4 is the number of channels, and w * 4 is the length of one row in bytes, as the rows are
    // packed without padding.
    stbi_write_png(p.string().c_str(), c.w, c.h, 4, bytes.data(), c.w * 4);
    // Records keep the order of drawing, and that is the order the sprites take in sprites.json.
    out.push_back({name, c.w, c.h, border});
  }
  std::vector<SpriteOut> out;

 private:
  fs::path dir_;
};

// Draws a button's picture: a rim in the edge colour, the fill on top and a light band. For 240 by
// 80 the radius is 24, the rim starts 1 pixel in, and the fill starts 5 pixels in with radius 20.
// The corner centres coincide, so the rim is 4 pixels wide all round. This overload returns a
// canvas; the later Button builds the UI object.
Canvas2D Button(int w, int h, Rgba fill, Rgba edge) {
  Canvas2D c(w, h);
  float r = std::min(w, h) * 0.3f;
  c.Shape([&](float x, float y) { return RoundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1, r); }, edge);
  c.Shape([&](float x, float y) { return RoundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 5, h / 2.0f - 5, r - 4); },
          fill);
  // A light band along the top edge for a little depth.
  c.Shape([&](float x, float y) {
    // The larger of two distances is the overlap of two shapes. The second is negative above 62
    // percent of the height, so for h 80 the band covers the fill from y 49.6 upwards and follows
    // its rounded top.
    return std::max(RoundRect(x, y, w / 2.0f, h / 2.0f, w / 2.0f - 5, h / 2.0f - 5, r - 4), h * 0.62f - y);
  }, Rgba{255, 255, 255, 60});
  return c;
}

// Draws the UI's sprites one block at a time. The UI builders below refer to them by the names
// given here, so renaming a sprite means changing those strings as well. Coordinates have y
// upwards, and shapes inside a block go from back to front.
void DrawSprites(SpriteWriter& s) {
  // Panel_Bg uses both colours. The dark one isn't fully opaque, but it is painted over the opaque
  // gold, so the board comes out opaque and slightly warm: red is 20 * 0.92 + 250 * 0.08, about
  // 38.
  const Rgba dark{20, 24, 38, 235}, edge{250, 210, 90, 255};
  // Buttons and boards are drawn sliced: their rounded corners (radius 24 and 28) keep their size at
  // any width.
  s.Write("Btn_Yellow", Button(240, 80, {246, 182, 40, 255}, {120, 70, 10, 255}), 30);
  // The slicing border of 30 has to cover the whole corner: 1 pixel of margin plus the radius of
  // 24 makes 25. N::Img marks these buttons as sliced by their name prefix.
  s.Write("Btn_Blue", Button(240, 80, {52, 132, 228, 255}, {16, 48, 110, 255}), 30);
  s.Write("Btn_Green", Button(240, 80, {68, 186, 92, 255}, {18, 80, 30, 255}), 30);
  s.Write("Btn_Red", Button(240, 80, {220, 64, 56, 255}, {100, 20, 16, 255}), 30);
  // At 120 by 120 the radius is 36, so this is a rounded square and not a circle. It gets no
  // border, and N::Img leaves it out of slicing by name to match.
  s.Write("Btn_Round", Button(120, 120, {40, 56, 92, 230}, {250, 210, 90, 255}));
  {
    Canvas2D c(512, 320);
    // Gold out to 2 pixels from the canvas edge, then the dark face 6 pixels further in. The
    // border of 36 covers the margin of 2 plus the radius of 28.
    c.Shape([](float x, float y) { return RoundRect(x, y, 256, 160, 254, 158, 28); }, edge);
    c.Shape([](float x, float y) { return RoundRect(x, y, 256, 160, 248, 152, 24); }, dark);
    s.Write("Panel_Bg", c, 36);
  }
  {
    Canvas2D c(64, 64);
    // A constant distance of -1 gives cover 1.5, capped to 1, so the whole canvas is filled with
    // no soft edge at its sides.
    c.Shape([](float, float) { return -1.0f; }, Rgba{0, 0, 0, 255});
    s.Write("Mask_Dark", c);
  }
  {
    // The flash of a hit: red at the screen's edges, clear in the middle where the hero stands.
    Canvas2D c(128, 72);
    // Blend is called directly because the cover here is a gradient and not the edge of a shape.
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Both values run from about 0 in the middle to about 1 at the edges; 64 and 36 are half
        // the canvas size.
        const float dx = std::fabs(x + 0.5f - 64) / 64, dy = std::fabs(y + 0.5f - 36) / 36;
        // Nothing is drawn within 0.6 of the way to an edge. Squaring the ramp afterwards softens
        // its start: at 0.8 of the way edge is 0.5, so the cover is about a quarter.
        const float edge = std::clamp((std::max(dx, dy) - 0.6f) / 0.4f, 0.0f, 1.0f);
        c.Blend(x, y, Rgba{230, 20, 20, 255}, edge * edge);
      }
    s.Write("Hit_Edge", c);
  }
  {
    // The arrow round the middle of the screen that points toward whoever hit the hero.
    Canvas2D c(64, 64);
    // A triangle with its tip at the top: the sides meet at y 58, and the base is cut at y 10,
    // where the half width is 26.4. Unrotated, the arrow therefore points up.
    c.Shape([](float x, float y) { return std::max(std::fabs(x - 32) - (58 - y) * 0.55f, 10 - y); },
            Rgba{255, 60, 50, 255});
    s.Write("Hit_Arrow", c);
  }
  {
    Canvas2D c(400, 32);
    // With a half height and a radius of 15 the ends are full half circles.
    c.Shape([](float x, float y) { return RoundRect(x, y, 200, 16, 199, 15, 15); }, Rgba{30, 30, 40, 220});
    s.Write("Bar_Back", c);
  }
  // The coloured bars share one shape and differ in name and colour. They are used through N::Fill
  // or as a slider's fill.
  for (auto [name, col] : {std::pair{"Bar_Blood", Rgba{226, 54, 54, 255}}, std::pair{"Bar_Exp", Rgba{70, 170, 250, 255}},
                           std::pair{"Bar_Crime", Rgba{250, 140, 30, 255}}, std::pair{"Bar_Stat", Rgba{120, 220, 90,
                           255}},
                           std::pair{"Bar_Loading", Rgba{250, 200, 60, 255}}}) {
    Canvas2D c(400, 32);
    // Same canvas as Bar_Back but 3 pixels smaller on each side, so the back shows as a thin frame
    // when the two are laid over each other at the same size.
    c.Shape([](float x, float y) { return RoundRect(x, y, 200, 16, 196, 12, 12); }, col);
    s.Write(name, c);
  }
  {
    Canvas2D c(64, 64);
    // Rim, face and the upright mark in the middle, from back to front. The radii 30 and 25 leave
    // a rim of 5 pixels.
    c.Shape([](float x, float y) { return Circle(x, y, 32, 32, 30); }, Rgba{180, 120, 10, 255});
    c.Shape([](float x, float y) { return Circle(x, y, 32, 32, 25); }, Rgba{255, 205, 50, 255});
    c.Shape([](float x, float y) { return RoundRect(x, y, 32, 32, 5, 14, 3); }, Rgba{200, 140, 20, 255});
    s.Write("Icon_Coin", c);
  }
  {
    Canvas2D c(64, 64);
    // Taking the absolute distance to a circle and subtracting 4 gives a ring 8 pixels thick. The
    // body drawn next reaches up to y 40, the ring's centre, so it hides the lower half and leaves
    // the shackle.
    c.Shape([](float x, float y) { return std::fabs(Circle(x, y, 32, 40, 13)) - 4; }, Rgba{220, 220, 230, 255});
    c.Shape([](float x, float y) { return RoundRect(x, y, 32, 24, 20, 16, 4); }, Rgba{200, 200, 210, 255});
    c.Shape([](float x, float y) { return Circle(x, y, 32, 26, 4); }, Rgba{60, 60, 70, 255});
    s.Write("Icon_Lock", c);
  }
  {
    Canvas2D c(64, 64);
    // Two strokes share the point (26, 18), the low corner of the tick, and the smaller distance
    // joins them into one shape.
    c.Shape([](float x, float y) {
      return std::min(Segment(x, y, 12, 34, 26, 18, 5), Segment(x, y, 26, 18, 54, 50, 5));
    }, Rgba{90, 230, 90, 255});
    s.Write("Icon_Check", c);
  }
  {
    Canvas2D c(64, 64);
    c.Shape([](float x, float y) {
      float a = Circle(x, y, 22, 38, 14), b = Circle(x, y, 42, 38, 14);
      float t = Segment(x, y, 32, 10, 32, 10, 0);
      (void)t;
      float v = std::max(std::fabs(x - 32) * 0.9f + (y - 10) * -0.0f - (y - 8) * 0.95f, 0.0f);
      // Two circles make the top of the heart. Below y 38 a wedge that opens upwards from (32, 8)
      // is joined to them; at y 38 its half width is 0.8 * 30 = 24, just as far out as the circles
      // reach. Above that, 1e9 drops out of the minimum.
      return std::min(std::min(a, b), y < 38 ? std::fabs(x - 32) - (y - 8) * 0.8f : 1e9f) + v * 0.0f;
    }, Rgba{230, 60, 70, 255});
    s.Write("Icon_Heal", c);
  }
  // The targeting overlay's marks: the crosshair, the corners of the lock box and the target signs.
  {
    Canvas2D c(96, 96);
    const Rgba red{255, 70, 60, 255};
    // A ring of radius 34 and 6 pixels of thickness. The four strokes that follow run from 44 to
    // 24 pixels from the centre, so each crosses the ring.
    c.Shape([](float x, float y) { return std::fabs(Circle(x, y, 48, 48, 34)) - 3; }, red);
    c.Shape([](float x, float y) {
      return std::min(std::min(Segment(x, y, 48, 4, 48, 24, 2.5f), Segment(x, y, 48, 72, 48, 92, 2.5f)),
                      std::min(Segment(x, y, 4, 48, 24, 48, 2.5f), Segment(x, y, 72, 48, 92, 48, 2.5f)));
    }, red);
    c.Shape([](float x, float y) { return Circle(x, y, 48, 48, 3); }, red);
    s.Write("ZhunXin", c);
  }
  {
    Canvas2D c(8, 8);
    c.Shape([](float, float) { return -1.0f; }, Rgba{255, 70, 60, 255});
    s.Write("LockBoxEdge", c);
  }
  {
    Canvas2D c(48, 48);
    // A triangle with its tip at the bottom (y 6), widening upwards. The rounded rectangle cuts it
    // off at y 42 and trims the two upper corners.
    c.Shape([](float x, float y) { return std::max(std::fabs(x - 24) - (y - 6) * 0.6f, RoundRect(x, y, 24, 24, 20, 18, 2)); },
            Rgba{255, 120, 40, 255});
    s.Write("Sign_Edge", c);
  }
  {
    Canvas2D c(64, 64);
    c.Shape([](float x, float y) { return std::fabs(Circle(x, y, 32, 32, 24)) - 4; }, Rgba{255, 120, 40, 255});
    s.Write("Sign_OnScreen", c);
  }
  // Distance to a soft five-pointed star, measured along the ray from its centre, so it is
  // approximate between the tips.
  auto star = [](float x, float y, float cx, float cy, float r) {
    float a = std::atan2(y - cy, x - cx), d = std::hypot(x - cx, y - cy);
    // Adding five whole turns makes the angle positive before fmod, which folds it into one fifth
    // of a turn; subtracting half of that centres it on a tip. There k is 1 and the radius is r.
    // Midway between tips k is about 0.81, and with r 32 the radius drops to about 25.
    float k = std::cos(std::fmod(a + 10 * 3.14159f, 2 * 3.14159f / 5) - 3.14159f / 5);
    return d - r * (0.55f + 0.45f * k * k * k);
  };
  // The order matters for the pictures: the mark inside is chosen by position, so a row inserted
  // in the middle changes the marks of the ones after it. SkillButton callers use these names.
  const std::pair<const char*, Rgba> skills[] = {
      {"Skill_EnergyBall", {90, 200, 255, 255}}, {"Skill_PowerUp", {255, 120, 40, 255}},
      {"Skill_Heal", {80, 230, 120, 255}},       {"Skill_BlackHole", {150, 80, 230, 255}},
      {"Skill_Laser", {255, 60, 90, 255}},       {"Skill_Gatling", {220, 220, 220, 255}},
      {"Skill_Wingman", {120, 170, 255, 255}},   {"Skill_Punch", {240, 180, 80, 255}},
      {"Skill_GroundSmash", {200, 140, 90, 255}}, {"Skill_Dash", {255, 230, 80, 255}},
      {"Skill_Beam", {100, 255, 230, 255}},      {"Skill_Throw", {170, 170, 120, 255}}};
  int n = 0;
  for (const auto& [name, col] : skills) {
    Canvas2D c(96, 96);
    c.Shape([](float x, float y) { return Circle(x, y, 48, 48, 46); }, Rgba{250, 210, 90, 255});
    c.Shape([](float x, float y) { return Circle(x, y, 48, 48, 41); }, Rgba{24, 30, 52, 255});
    // Star, ring and cross take turns: the energy ball gets the star, the power-up the ring, the
    // heal the cross, the black hole the star again.
    const int shape = n++ % 3;
    c.Shape([&](float x, float y) {
      if (shape == 0) return star(x, y, 48, 48, 32);
      if (shape == 1) return std::fabs(Circle(x, y, 48, 48, 24)) - 7;
      return std::min(Segment(x, y, 26, 26, 70, 70, 8), Segment(x, y, 26, 70, 70, 26, 8));
    }, col);
    s.Write(name, c);
  }
  {
    Canvas2D c(96, 96);
    // A translucent black disc with the same radius as the skill pictures, so as a radial fill it
    // darkens just the round button. SkillButton adds it under the name "Ice".
    c.Shape([](float x, float y) { return Circle(x, y, 48, 48, 46); }, Rgba{0, 0, 0, 150});
    s.Write("Ice", c);
  }
  {
    Canvas2D c(96, 96);
    // A ring of radius 30 with two thin bars of 80 pixels laid across its full width and height.
    c.Shape([](float x, float y) { return std::fabs(Circle(x, y, 48, 48, 30)) - 3; }, Rgba{255, 60, 60, 255});
    c.Shape([](float x, float y) {
      return std::min(RoundRect(x, y, 48, 48, 2, 40, 1), RoundRect(x, y, 48, 48, 40, 2, 1));
    }, Rgba{255, 60, 60, 255});
    s.Write("Crosshair", c);
  }
  {
    Canvas2D c(64, 64);
    // The shaft runs from (44, 44) to the tip at (20, 20), and the two strokes that follow form
    // the head. With y upwards the pointer aims at the lower left.
    c.Shape([&](float x, float y) { return Segment(x, y, 44, 44, 20, 20, 7); }, Rgba{255, 255, 255, 255});
    c.Shape([&](float x, float y) { return std::min(Segment(x, y, 20, 20, 40, 20, 6), Segment(x, y, 20, 20, 20, 40, 6)); },
            Rgba{255, 255, 255, 255});
    s.Write("Guide_Pointer", c);
  }
  {
    // Three cards of one shape: a plain one, a highlighted one and a grey one with a tick.
    // SignInPanel names all three for its day states, and LevelListPanel uses the first two for
    // its level buttons.
    Canvas2D c(160, 160);
    c.Shape([](float x, float y) { return RoundRect(x, y, 80, 80, 78, 78, 20); }, Rgba{250, 210, 90, 255});
    c.Shape([](float x, float y) { return RoundRect(x, y, 80, 80, 72, 72, 16); }, Rgba{36, 44, 72, 255});
    s.Write("Slot_Future", c);
    Canvas2D t(160, 160);
    t.Shape([](float x, float y) { return RoundRect(x, y, 80, 80, 78, 78, 20); }, Rgba{255, 255, 255, 255});
    t.Shape([](float x, float y) { return RoundRect(x, y, 80, 80, 72, 72, 16); }, Rgba{240, 150, 30, 255});
    s.Write("Slot_Today", t);
    Canvas2D d(160, 160);
    d.Shape([](float x, float y) { return RoundRect(x, y, 80, 80, 78, 78, 20); }, Rgba{120, 120, 120, 255});
    d.Shape([](float x, float y) { return RoundRect(x, y, 80, 80, 72, 72, 16); }, Rgba{70, 70, 80, 255});
    d.Shape([](float x, float y) {
      return std::min(Segment(x, y, 44, 84, 70, 56, 8), Segment(x, y, 70, 56, 118, 110, 8));
    }, Rgba{90, 230, 90, 255});
    s.Write("Slot_Done", d);
  }
  {
    // The backdrop the hero preview stands on.
    Canvas2D c(256, 320);
    // Fifteen discs, with radii from 120 down to 8, are stacked at a low alpha. The centre lies
    // under all of them and builds up to about half opacity, while the rim gets a single layer,
    // which makes a glow.
    for (int r = 120; r > 0; r -= 8)
      c.Shape([r](float x, float y) { return Circle(x, y, 128, 150, static_cast<float>(r)); },
              Rgba{90, 120, 220, static_cast<uint8_t>(12)});
    c.Shape([](float x, float y) { return RoundRect(x, y, 128, 30, 100, 14, 14); }, Rgba{250, 210, 90, 140});
    // The same name, "ui/HeroPreview", is what the menu's RawImages show and what
    // HeroPreviewCamera gives as its target texture, so these places have to be renamed together.
    s.Write("HeroPreview", c);
  }
  // The hero choice's portraits: each hero standing in its suit's colours (those of the menu's stand), with
  // what sets it apart: the brawler's big fists, the shadow's hood and cape, the beam hero's glowing visor.
  {
    // suit colours the body and arms, dark the legs and the darker parts, and mark the belt, the
    // badge and the glow behind the figure.
    struct Look {
      Rgba suit, dark, mark;
    };
    // The index is the hero's number. It has to agree with the order of colours in HeroStand and
    // with the Role buttons of HeroChoicePanel, which pick "Role_" plus the same index.
    const Look looks[] = {{{217, 51, 38, 255}, {120, 24, 18, 255}, {255, 214, 80, 255}},
                          {{64, 51, 115, 255}, {30, 24, 58, 255}, {170, 150, 255, 255}},
                          {{242, 204, 51, 255}, {150, 110, 20, 255}, {120, 230, 255, 255}}};
    // The figure is painted from back to front: glow, cape, limbs, body, head, face. Moving the
    // cape or the limbs after the body would lay them over it.
    for (int i = 0; i < 3; ++i) {
      const Look& k = looks[i];
      Canvas2D c(128, 128);
      c.Shape([](float x, float y) { return Circle(x, y, 64, 60, 56); }, Rgba{k.mark.r, k.mark.g, k.mark.b, 40});
      if (i == 1)  // the cape behind
        c.Shape([](float x, float y) { return std::max(RoundRect(x, y, 64, 60, 30, 40, 10), y - 96); }, k.dark);
      // The brawler's fists are larger, and further down they are also drawn in the mark colour
      // instead of the dark one.
      const float fist = i == 0 ? 11 : 7;
      // side mirrors a leg, an arm and a fist about the middle line x 64, so one set of numbers
      // serves both halves.
      for (float side : {-1.0f, 1.0f}) {
        c.Shape([side](float x, float y) { return Segment(x, y, 64 + side * 12, 22, 64 + side * 14, 56, 8); }, k.dark);
        c.Shape([side](float x, float y) { return Segment(x, y, 64 + side * 24, 86, 64 + side * 34, 58, 7); }, k.suit);
        c.Shape([side, fist](float x, float y) { return Circle(x, y, 64 + side * 35, 54, fist); },
                i == 0 ? k.mark : k.dark);
      }
      c.Shape([](float x, float y) { return RoundRect(x, y, 64, 72, 22, 22, 9); }, k.suit);
      c.Shape([](float x, float y) { return RoundRect(x, y, 64, 52, 22, 4, 2); }, k.mark);  // belt
      c.Shape([](float x, float y) { return Circle(x, y, 64, 76, 6); }, k.mark);            // badge
      // The shadow's head is drawn in the dark colour as a hood, and a smaller, almost black disc
      // placed slightly lower becomes the face inside it.
      c.Shape([](float x, float y) { return Circle(x, y, 64, 104, 13); }, i == 1 ? k.dark : k.suit);
      if (i == 1) c.Shape([](float x, float y) { return Circle(x, y, 64, 102, 9); }, Rgba{20, 16, 36, 255});
      c.Shape([](float x, float y) { return RoundRect(x, y, 64, 105, 9, 3, 2); },
              i == 2 ? k.mark : Rgba{250, 250, 250, 255});  // eyes or visor
      // Gives "Role_0" to "Role_2", the names HeroChoicePanel builds from its loop counter.
      s.Write("Role_" + std::to_string(i), c);
    }
  }
  {
    // Box, lid and ribbon in that order, so the ribbon runs over both.
    Canvas2D c(96, 96);
    c.Shape([](float x, float y) { return RoundRect(x, y, 48, 36, 36, 26, 6); }, Rgba{230, 60, 70, 255});
    c.Shape([](float x, float y) { return RoundRect(x, y, 48, 66, 42, 10, 4); }, Rgba{250, 90, 90, 255});
    c.Shape([](float x, float y) { return RoundRect(x, y, 48, 46, 6, 38, 2); }, Rgba{255, 215, 70, 255});
    s.Write("Icon_Gift", c);
  }
}

// --- UI objects ------------------------------------------------------------------------------------------

// One UI object under construction.
struct N {
  // The object as it will stand in the scene file. The chained methods edit it in place, and
  // callers also reach in directly for what the methods don't cover.
  J j;
  // "behaviours" exists from the start, even when it stays empty. "children" appears with the
  // first Kid, since push_back on a missing value turns it into an array.
  explicit N(const std::string& name) {
    j["name"] = name;
    j["behaviours"] = J::array();
  }
  // Places the object by its middle, relative to the parent, with a fixed size. It appends a
  // RectTransform, so an object should get just one of At, Anchor and Stretch; a second call would
  // add another one. To move an object later, overwrite its "position", as HudPanel does.
  N& At(float x, float y, float w, float h) {
    j["position"] = {x, y, 0};
    return Add("RectTransform", {{"sizeDelta", {w, h}}});
  }
  // Placed against a point of the parent (0..1 on each axis): x, y are the offset of the middle from it, so
  // an element kept to a corner or an edge stays there whatever the screen's shape.
  N& Anchor(float ax, float ay, float x, float y, float w, float h) {
    // Both anchors are the same point, so the size stays w by h. The version text in Loader uses
    // anchor (1, 0) with offset (-120, 30): 120 left of and 30 above the lower right corner.
    j["position"] = {x, y, 0};
    return Add("RectTransform", {{"anchorMin", {ax, ay}}, {"anchorMax", {ax, ay}}, {"sizeDelta", {w, h}}});
  }
  // Anchors at opposite corners with a size difference of 0 make the object as large as its
  // parent. No "position" is written.
  N& Stretch() {
    return Add("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
  }
  // Appends one component; components keep the order of the calls. The fields are usually given as
  // braces, which the JSON library reads as an object when each element is a pair that starts with
  // a string.
  N& Add(const std::string& type, J fields = J::object()) {
    J b = {{"type", type}};
    // A component without settings is written as its type alone.
    if (!fields.empty()) b["fields"] = std::move(fields);
    j["behaviours"].push_back(std::move(b));
    return *this;
  }
  // Adds a picture. color is a tint with alpha, and touch set to false writes raycastTarget false
  // so the picture doesn't take touches meant for what lies beneath. When touch is true the field
  // is left out.
  N& Img(const std::string& sprite, std::vector<float> color = {1, 1, 1, 1}, bool touch = true) {
    J f = {{"sprite", sprite}, {"color", color}};
    // The names chosen here have to match the sprites DrawSprites writes with a border. A new
    // bordered sprite outside the "Btn_" family needs its own case, or it is stretched corners and
    // all.
    if (sprite.rfind("Btn_", 0) == 0 && sprite != "Btn_Round") f["type"] = "Sliced";
    if (sprite == "Panel_Bg") f["type"] = "Sliced";
    if (!touch) f["raycastTarget"] = false;
    return Add("Image", std::move(f));
  }
  // A bar that is cut horizontally at amount (0 to 1) instead of being squeezed, so its rounded
  // left end keeps its shape.
  N& Fill(const std::string& sprite, float amount = 1) {
    return Add("Image", {{"sprite", sprite}, {"type", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", amount},
                         {"raycastTarget", false}});
  }
  // Text doesn't take touches, so a label lying on a button leaves the click to the button.
  N& Txt(const std::string& text, int size = 28, std::vector<float> color = {1, 1, 1, 1},
         const char* align = "MiddleCenter") {
    return Add("Text", {{"text", text}, {"fontSize", size}, {"color", color}, {"alignment", align},
                        {"raycastTarget", false}});
  }
  N& Btn() { return Add("Button"); }
  // Writes the object as inactive at the start. "active" is left out otherwise. Returning the
  // object lets callers write Kid(x.Off()).
  N& Off() {
    j["active"] = false;
    return *this;
  }
  // Copies the child as it is at this moment, so a child has to be finished before it is added;
  // later changes to c don't reach the parent. The order of the calls is the order of the
  // children, with later ones lying above earlier ones.
  N& Kid(const N& c) {
    j["children"].push_back(c.j);
    return *this;
  }
};

// A centred text object. x and y place the middle of the box, and w and h should leave room for
// the text at the given size.
N Label(const std::string& name, const std::string& text, float x, float y, float w, float h, int size = 28,
        std::vector<float> color = {1, 1, 1, 1}) {
  N n(name);
  n.At(x, y, w, h).Txt(text, size, color);
  return n;
}

// A button with a picture and its label in the child "Text".
N Button(const std::string& name, const std::string& text, float x, float y, float w = 220, float h = 72,
         const std::string& sprite = "Btn_Yellow", int size = 28) {
  N n(name);
  n.At(x, y, w, h).Img(sprite).Btn();
  // An empty text adds no "Text" child. Callers use that to put their own labels or icons inside,
  // as the language button and the hero choice's "Buy" do.
  if (!text.empty()) n.Kid(Label("Text", text, 0, 0, w, h, size));
  return n;
}

// A table entry wiring a button (a path below the panel) to the panel's operation.
J Entry(const std::string& path, const std::string& op = "", int arg = -1, const char* tween = "BIG") {
  // path is looked up from the panel, so it has to follow the tree as it stands after AddBoard. An
  // empty op gives an entry without an action, which HudPanel uses for buttons handled by another
  // component.
  J e = {{"button", path}, {"tweenEffect", tween}};
  if (!op.empty()) {
    // The target "." is the panel's own object, where the component that has the operation sits.
    J call = {{"target", "."}, {"operation", op}};
    // A negative arg means no argument, so 0 can still be passed: Entry("GetCoin/PlainBtn",
    // "OnGetCoinBtnDown", 0) writes "argument": 0, and the default of -1 writes nothing.
    if (arg >= 0) call["argument"] = arg;
    e["action"] = J::array({call});
  }
  return e;
}

// The entries come as a list, not as one JSON value: a braced list of a single entry would be read as that
// entry by one compiler and as an array of it by another.
J PanelFields(const std::string& name, const char* scene, const char* kind, std::vector<J> entries) {
  // Filling an explicit array keeps the shape the same for none, one or several entries. Callers
  // that hold a JSON array can pass it too, as it converts to the vector element by element.
  J list = J::array();
  for (J& e : entries) list.push_back(std::move(e));
  // The key spellings are what the written scenes contain and what their reader has to match, so
  // they are kept as they stand.
  return {{"panelInfo", {{"name", name}, {"scenceType", scene}, {"panelType", kind}}}, {"btnCtrls", std::move(list)}};
}

// Panels are laid out in a space of 1280 by 720 with the origin in the middle, so x runs from -640
// to 640 and y from -360 to 360.
N PanelRoot(const std::string& name) {
  N n(name);
  n.At(0, 0, 1280, 720);
  return n;
}

// A background centred on its parent, with an optional title whose middle lies 44 below the top
// edge: for a height of 680 that is y 296. Add the contents with Kid, then hand the board to
// AddBoard.
N Board(const std::string& name, float w, float h, const std::string& title) {
  N b(name);
  b.At(0, 0, w, h).Img("Panel_Bg");
  if (!title.empty()) b.Kid(Label("Title", title, 0, h / 2 - 44, w - 40, 56, 36, {1, 0.85f, 0.35f, 1}));
  return b;
}

// The board is only a background: what it holds goes straight under the panel, where the panel's paths
// ("ScoreArea/LevelShow", "Reward/RewardCount"...) find it.
void AddBoard(N& panel, N board) {
  // The board arrives as a copy, so taking its children away doesn't change the caller's object.
  // The children follow the board in the list and so lie above it. Their offsets stay right
  // because Board sits at (0, 0), the panel's own middle; a board moved elsewhere would leave its
  // contents behind.
  J kids = board.j.contains("children") ? board.j["children"] : J::array();
  board.j.erase("children");
  panel.Kid(board);
  for (const J& k : kids) panel.j["children"].push_back(k);
}

// The shade behind a modal board. Panels are scaled to fit the screen keeping their shape, so on a screen
// wider or taller than the panel the shade reaches well past the panel's own rectangle.
N Dim(float alpha = 0.55f) {
  // Add it before AddBoard so it lies beneath the board. It keeps taking touches, which stops them
  // from reaching controls below the shade.
  N d("Dim");
  d.At(0, 0, 1280 * 3, 720 * 3).Img("Mask_Dark", {0, 0, 0, alpha});
  return d;
}

// --- shared panels ---------------------------------------------------------------------------------------

// A volume row of the settings: its label, a slider the finger drags (fill and knob) and the percent.
N VolumeRow(const std::string& name, const std::string& label, const char* channel, float y) {
  // The row is named after the slider plus "Row", so "MusicVolumeRow" holds "MusicVolume". Label,
  // slider and percent are siblings inside it.
  N row(name + "Row");
  row.At(-230, y, 300, 44);
  N slider(name);
  slider.At(10, 0, 190, 28).Img("Bar_Back", {1, 1, 1, 1});
  N area("Fill Area");
  area.Stretch();
  N fill("Fill");
  // The fill spans the full width and the knob is anchored to the right end, matching the starting
  // value 1 and the text "100%".
  fill.Add("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}})
      .Img("Bar_Loading", {1, 1, 1, 1}, false);
  area.Kid(fill);
  N knob("Handle");
  knob.Add("RectTransform", {{"anchorMin", {1, 0.5f}}, {"anchorMax", {1, 0.5f}}, {"sizeDelta", {30, 40}}})
      .Img("Btn_Round", {1, 1, 1, 1}, false);
  slider.Kid(area).Kid(knob);
  // These paths start at the slider itself, so renaming "Fill Area", "Fill" or "Handle" means
  // changing them here as well.
  slider.Add("Slider", {{"fillRect", "Fill Area/Fill"}, {"handleRect", "Handle"}, {"value", 1}});
  // "../Value" goes up to the row and down to the percent label added beside the slider.
  slider.Add("VolumeSlider", {{"channel", channel}, {"valueText", "../Value"}});
  row.Kid(Label("Label", label, -110, 0, 80, 40, 24)).Kid(slider).Kid(Label("Value", "100%", 150, 0, 70, 40, 22));
  return row;
}

// Builds the settings for the menu and for the game scenes; scene only sets which of the two the
// panel is registered for.
N SettingsPanel(const char* scene) {
  N p = PanelRoot("SettingPanel");
  // One tick serves both toggles, because Kid copies it. Each button therefore has its own "Check"
  // child.
  N check("Check");
  check.At(-70, 0, 44, 44).Img("Icon_Check", {1, 1, 1, 1}, false);
  N sound = Button("SoundBtn", "声音", -230, 118, 300, 64, "Btn_Blue");
  sound.Kid(check);
  N shake = Button("ShakeBtn", "震动", -230, 44, 300, 64, "Btn_Blue");
  shake.Kid(check);
  // The language and the difficulty: a click takes the next choice, shown at once and kept; the panel
  // writes the choice into "Value".
  auto choice = [](const char* name, const char* label, float y) {
    // The empty text keeps Button from adding a centred label, so the caption can sit on the left
    // half and the current value on the right.
    N b = Button(name, "", -230, y, 300, 64, "Btn_Blue");
    b.Kid(Label("Text", label, -75, 0, 140, 60, 24)).Kid(Label("Value", "", 75, 0, 140, 60, 24, {1, 0.85f, 0.35f, 1}));
    return b;
  };
  N board = Board("Board", 1100, 680, "设置");
  board.Kid(sound).Kid(shake)
      .Kid(VolumeRow("MusicVolume", "音乐", "music", -22))
      .Kid(VolumeRow("EffectsVolume", "音效", "effects", -76))
      .Kid(choice("LanguageBtn", "语言", -140))
      .Kid(choice("DifficultyBtn", "难度", -210))
      .Kid(Button("HomeBtn", "返回主页", -360, -290, 220, 72, "Btn_Red"))
      .Kid(Button("CloseBtn", "继续游戏", -100, -290, 220, 72, "Btn_Green"));
  // The keys of the HUD's controls, one row each (the game's key map lists the same controls): a click on a
  // row waits for the key to use instead.
  const std::pair<const char*, const char*> keys[] = {
      {"上升", "FlyBtn@up"},          {"下降", "FlyBtn@down"},         {"落地", "FlyBtn"},
      {"滑翔", "GlidingBtn"},         {"攻击", "HulkFitBtn"},          {"普通攻击", "NormalSwitch"},
      {"特殊攻击", "SpecialSwitch"},  {"技能一", "HulkSkill0|IronSkill0"}, {"技能二", "HulkSkill1|IronSkill1"},
      {"技能三", "HulkSkill2|IronSkill2"}, {"技能四", "HulkSkill3|IronSkill3"}, {"技能五", "IronSkill4"},
      {"能量球", "GiftEnergy"},       {"力量", "GiftPower"},           {"回血", "Heal"},
      {"看视频回血", "HealVideo"},    {"机甲", "UpISBtn|DownISBtn"},   {"开火", "IsFireBtn"},
      {"飞弹", "IsRocketBtn"},        {"清除罪恶", "ClearCrimeBtn"},   {"拾取/投掷", "GetThingBtn|ThrowThingBtn"}};
  int n = 0;
  for (const auto& [label, action] : keys) {
    // Two columns of eleven on the right of the board.
    const float x = n < 11 ? 110.0f : 390.0f, y = 215.0f - 41 * (n % 11);
    ++n;
    // The object's name repeats the action, including its "|" and "@" signs, which keeps the row
    // names distinct.
    N row(std::string("Key_") + action);
    row.At(x, y, 270, 37).Img("Bar_Back", {1, 1, 1, 1});
    row.Kid(Label("Label", label, -62, 0, 130, 34, 20))
        .Kid(Label("Key", "", 68, 0, 130, 34, 20, {1, 0.85f, 0.35f, 1}));
    // The action names HUD controls. A bar lists two of them, such as UpISBtn|DownISBtn, so one
    // key row covers both. The names have to match the objects HudPanel creates.
    row.Add("KeyBindingRow", {{"action", action}, {"keyText", "Key"}});
    board.Kid(row);
  }
  p.Kid(Dim());
  AddBoard(p, board);
  // The entries name "SoundBtn" and not "Board/SoundBtn", because AddBoard has just moved the
  // board's contents directly under the panel.
  p.Add("SettingPanel", PanelFields("设置", scene, "SET_PANEL",
                                    {Entry("SoundBtn", "OnSettingSourceClick"),
                                     Entry("ShakeBtn", "OnSettingShakingClick"),
                                     Entry("CloseBtn", "OnCloseClick"), Entry("HomeBtn", "OnHomeBtnDown"),
                                     Entry("LanguageBtn", "OnSettingLanguageClick"),
                                     Entry("DifficultyBtn", "OnSettingDifficultyClick")}));
  return p;
}

// The loading screen, shared by the splash scene, the menu scene and a template of its own.
N Loader() {
  N l("OrvelLoadScene");
  // Order 100 puts it above the scenes' canvases (0) and the tutorial guide (50). It starts at
  // alpha 0 without blocking touches, so it can be present in a scene unseen.
  l.Add("Canvas", {{"sortingOrder", 100}})
      .Add("CanvasGroup", {{"alpha", 0}, {"blocksRaycasts", false}})
      .Add("OrvelLoadScene", {{"slider", "Slider"}, {"sliderText", "SliderText"}});
  N bg("Bg");
  bg.Stretch().Img("Mask_Dark", {0.05f, 0.06f, 0.12f, 1});
  N slider("Slider");
  slider.At(0, -220, 800, 32).Img("Bar_Back", {1, 1, 1, 1}, false);
  N area("Fill Area");
  area.Stretch();
  N fill("Fill");
  // Both anchors sit at the left edge, so the fill starts with no width, in step with the text
  // "0%". The settings' sliders start full instead.
  fill.Add("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"sizeDelta", {0, 0}}})
      .Img("Bar_Loading", {1, 1, 1, 1}, false);
  area.Kid(fill);
  slider.Kid(area);
  // Progress is only shown here, so the slider is switched off for dragging, and its back takes no
  // touches.
  slider.Add("Slider", {{"fillRect", "Fill Area/Fill"}, {"interactable", false}});
  l.Kid(bg)
      .Kid(Label("LoadingText", "正在加载…", 0, -160, 600, 50, 32))
      .Kid(slider)
      .Kid(Label("SliderText", "0%", 0, -270, 300, 50, 30))
      .Kid([] {
        // The text is left empty in the file. The small function is called on the spot because Kid
        // needs a finished object.
        N v("VersionText");
        v.Anchor(1, 0, -120, 30, 200, 40).Txt("", 22, {0.7f, 0.7f, 0.7f, 1});
        return v;
      }());
  return l;
}

// Returned as plain JSON since it has no screen part: no position, size or children. Both the
// splash and the menu scene include it as a root object.
J AdsManagerObject() {
  N a("AdsManager");
  a.Add("AdsManager", {{"videoIDHight", "herocity/rewarded/high"},
                       {"videoIDHight1", "herocity/rewarded/high-a"},
                       {"videoIDHight2", "herocity/rewarded/high-b"},
                       {"videoIDMiddle", "herocity/rewarded/middle"},
                       {"videoIDMiddle1", "herocity/rewarded/middle-a"},
                       {"videoIDMiddle2", "herocity/rewarded/middle-b"},
                       {"videoIdLow", "herocity/rewarded/low"},
                       {"videoIdLow1", "herocity/rewarded/low-a"},
                       {"videoIdLow2", "herocity/rewarded/low-b"},
                       {"interstitialIDHight", "herocity/interstitial/high"},
                       {"interstitialIDHight1", "herocity/interstitial/high-a"},
                       {"interstitialIDHight2", "herocity/interstitial/high-b"},
                       {"interstitialIDMiddle", "herocity/interstitial/middle"},
                       {"interstitialIDMiddle1", "herocity/interstitial/middle-a"},
                       {"interstitialIDMiddle2", "herocity/interstitial/middle-b"},
                       {"interstitialIDLow", "herocity/interstitial/low"},
                       {"interstitialIDLow1", "herocity/interstitial/low-a"},
                       {"interstitialIDLow2", "herocity/interstitial/low-b"},
                       {"interstitialVideo", "herocity/rewarded-interstitial"},
                       {"interstitialVideo1", "herocity/rewarded-interstitial-a"},
                       {"interstitialVideo2", "herocity/rewarded-interstitial-b"},
                       {"analyticsAppKey", "herocity-analytics-key"}});
  return a.j;
}

// A root canvas; a higher order is drawn above a lower one. "children" is created empty so callers
// can push panels into it directly.
J UICanvas(const std::string& name, int order = 0) {
  J c = {{"name", name}, {"behaviours", J::array({{{"type", "Canvas"}, {"fields", {{"sortingOrder", order}}}}})},
         {"children", J::array()}};
  return c;
}

// --- splash ----------------------------------------------------------------------------------------------

J LodingScene() {
  // The scene has three roots: the canvas with the splash panel, the loading screen and the ads
  // object. Loader stays outside the canvas because it is a canvas itself, with its own order.
  J canvas = UICanvas("LodingCanvas");
  N splash = PanelRoot("LodingPanel");
  // Wider than the panel: the panel keeps its shape, the backdrop covers any window.
  N bg("Bg");
  bg.At(0, 0, 1280 * 3, 720 * 3).Img("Mask_Dark", {0.08f, 0.1f, 0.2f, 1});
  splash.Kid(bg)
      .Kid(Label("Title", "超级英雄城市", 0, 60, 900, 120, 84, {1, 0.85f, 0.3f, 1}))
      .Kid(Label("Hint", "守护城市，从这里开始", 0, -60, 900, 60, 34));
  // Two components share the panel: one takes the entry time, the other the usual panel data with
  // an empty button list.
  splash.Add("LodingPanel", {{"enterTime", 2}})
      .Add("GameLoadingPanel", PanelFields("启动画面", "MANUE_Scence", "LOADING_PANEL", J::array()));
  canvas["children"].push_back(splash.j);
  return {{"objects", J::array({canvas, Loader().j, AdsManagerObject()})}};
}

// --- menu ------------------------------------------------------------------------------------------------

N MenuPanel() {
  // The menu's first screen. The buttons are direct children of the panel, as there is no board
  // here, so the entries name them without a path.
  N p = PanelRoot("MainPanel");
  N preview("PlayerShow_RawImg");
  // The size of 560 by 640 equals the preview camera's targetSize, so the picture is shown without
  // stretching. It takes no touches.
  preview.At(-200, 0, 560, 640).Add("RawImage", {{"texture", "ui/HeroPreview"}, {"raycastTarget", false}});
  N coinBox("CoinBox");
  coinBox.At(480, 310, 260, 64).Img("Bar_Back", {1, 1, 1, 1}, false);
  N coinIcon("Icon");
  coinIcon.At(-100, 0, 48, 48).Img("Icon_Coin", {1, 1, 1, 1}, false);
  coinBox.Kid(coinIcon);
  N coinText("Coin");
  coinText.At(30, 0, 180, 56).Txt("0", 30, {1, 0.9f, 0.4f, 1});
  coinBox.Kid(coinText);
  p.Kid(preview)
      .Kid(Label("Title", "超级英雄城市", -380, 300, 480, 80, 48, {1, 0.85f, 0.3f, 1}))
      .Kid(coinBox)
      .Kid(Button("GtaBtn", "自由模式", 420, 170, 300, 84))
      .Kid(Button("MissionBtn", "任务模式", 420, 70, 300, 84))
      .Kid(Button("SiegeBtn", "生存模式", 420, -30, 300, 84))
      .Kid(Button("NewGameBtn", "新游戏", 420, -130, 300, 84, "Btn_Green"))
      .Kid(Button("SignBtn", "签到", 240, -260, 150, 80, "Btn_Blue"))
      .Kid(Button("AchiveBtn", "成就", 400, -260, 150, 80, "Btn_Blue"))
      .Kid(Button("SetBtn", "设置", 560, -260, 150, 80, "Btn_Blue"))
      .Kid(Button("GiftBtn", "礼包", 80, -260, 150, 80, "Btn_Yellow"));
  p.Add("ManuePanel", PanelFields("主菜单", "MANUE_Scence", "MANUE_PANEL",
                                  {Entry("GtaBtn", "OnGtaGameClick"), Entry("MissionBtn", "OnMissionGameClick"),
                                   Entry("SiegeBtn", "OnSiegeGameClick"), Entry("NewGameBtn", "OnNewGameClick"),
                                   Entry("SignBtn", "OnSignClick"), Entry("AchiveBtn", "OnAchiveClick"),
                                   Entry("SetBtn", "OnSettingClick"), Entry("GiftBtn", "OnGiftClick")}));
  // back() is the component added just before, so this has to stay directly after that Add.
  // Another component added in between would receive the field instead.
  p.j["behaviours"].back()["fields"]["coin"] = "CoinBox/Coin";
  return p;
}

// The hero choice: three portraits with their stats, the buttons for a hero not yet owned, and the
// video offer on top of it. The boards here are plain objects and don't go through AddBoard, so
// their contents keep longer paths such as "ChooseRoleBord/RoleGroup/Role0".
N HeroChoicePanel() {
  N p = PanelRoot("ChooseRolePanel");
  N bord("ChooseRoleBord");
  bord.At(360, 150, 520, 300).Img("Panel_Bg");
  N group("RoleGroup");
  group.At(0, 30, 480, 140);
  J entries = J::array();
  // The same index picks the button's place (-160, 0, 160), the portrait and the argument sent on
  // a click, so the three can't drift apart.
  for (int i = 0; i < 3; ++i) {
    N role = Button("Role" + std::to_string(i), "", -160.0f + 160 * i, 0, 130, 130, "Btn_Round");
    N icon("Icon");
    icon.At(0, 0, 100, 100).Img("Role_" + std::to_string(i), {1, 1, 1, 1}, false);
    N check("Check");
    check.At(44, -44, 48, 48).Img("Icon_Check", {1, 1, 1, 1}, false);
    // Hero 0 is the one ticked at the start, in step with HeroStand, where only Hero0 begins
    // active.
    if (i != 0) check.Off();
    role.Kid(icon).Kid(check);
    group.Kid(role);
    // The role entries go in first, at positions 0 to 2 of the button list; play, buy and the
    // others are appended further down.
    entries.push_back(Entry("ChooseRoleBord/RoleGroup/Role" + std::to_string(i), "OnChooseRoleClick", i, "SMALL"));
  }
  bord.Kid(Label("Title", "选择英雄", 0, 118, 400, 50, 34, {1, 0.85f, 0.35f, 1}))
      .Kid(group)
      .Kid(Label("RoleName", "", 0, -100, 400, 50, 32));
  N info("InFoBord");
  info.At(360, -90, 520, 170).Img("Panel_Bg");
  const char* stats[] = {"生命", "攻击", "速度"};
  // Gives Info_01 to Info_03 at y 50, 0 and -50.
  for (int i = 0; i < 3; ++i) {
    N row("Info_0" + std::to_string(i + 1));
    row.At(0, 50.0f - 50 * i, 480, 40);
    N back("Back");
    back.At(50, 0, 340, 26).Img("Bar_Back", {1, 1, 1, 1}, false);
    // Same place and size as "Back" and added after it, so the coloured part lies on the bar's
    // background.
    N file("File");
    file.At(50, 0, 340, 26).Fill("Bar_Stat");
    row.Kid(Label("Name", stats[i], -190, 0, 100, 40, 26)).Kid(back).Kid(file);
    info.Kid(row);
  }
  N noHave("NoHave");
  // Shares its middle, (360, -240), with PlayBtn, which is added later, so the two overlap while
  // both are shown.
  noHave.At(360, -240, 520, 90);
  N buy = Button("Buy", "", -130, 0, 230, 80, "Btn_Yellow");
  N coinIcon("Coin");
  coinIcon.At(-70, 0, 44, 44).Img("Icon_Coin", {1, 1, 1, 1}, false);
  buy.Kid(coinIcon).Kid(Label("Text", "0", 20, 0, 140, 70, 30));
  noHave.Kid(buy).Kid(Button("Free", "免费试用", 130, 0, 230, 80, "Btn_Green"));
  N offer("UserStrengthInGame");
  // A panel within the panel, hidden at first. It has its own shade and board, and AddBoard puts
  // the board's buttons directly under it, hence paths like "UserStrengthInGame/YesBtn".
  offer.At(0, 0, 1280, 720).Off();
  N offerBoard = Board("Board", 640, 360, "更强的英雄");
  offerBoard.Kid(Label("Info", "观看一段视频，使用更强的英雄进入游戏？", 0, 30, 560, 100, 30))
      .Kid(Button("YesBtn", "观看视频", -140, -100, 230, 76, "Btn_Green"))
      .Kid(Button("NoBtn", "直接开始", 140, -100, 230, 76, "Btn_Blue"))
      .Kid(Button("CloseBtn", "×", 278, 138, 60, 60, "Btn_Red", 34));
  offer.Kid(Dim());
  AddBoard(offer, offerBoard);
  // The choice covers the menu beneath (its buttons would sit under the boards) and shows the hero preview
  // itself.
  N preview("PlayerShow_RawImg");
  preview.At(-200, 0, 560, 640).Add("RawImage", {{"texture", "ui/HeroPreview"}, {"raycastTarget", false}});
  // Nearly opaque, since the menu beneath would otherwise show through. It goes in first so
  // everything else lies above it.
  p.Kid(Dim(0.92f))
      .Kid(preview)
      .Kid(bord)
      .Kid(info)
      .Kid(noHave)
      .Kid(Button("PlayBtn", "开始游戏", 360, -240, 300, 84, "Btn_Green"))
      .Kid(Button("BackBtn", "返回", -560, 310, 140, 64, "Btn_Blue"))
      .Kid(offer);
  for (J e : {Entry("PlayBtn", "OnPlayClick"), Entry("NoHave/Buy", "OnBuyClick"), Entry("NoHave/Free", "OnFreeClick"),
              Entry("BackBtn", "OnBackClick"), Entry("UserStrengthInGame/YesBtn", "OnYesClick"),
              Entry("UserStrengthInGame/NoBtn", "OnNoClick"),
              Entry("UserStrengthInGame/CloseBtn", "OnCloseClick")})
    entries.push_back(e);
  p.Add("ChooseRolePanel", PanelFields("选择英雄", "MANUE_Scence", "CHOSEROLE_PANEL", entries));
  return p;
}

// The level list. "Content" is written empty, and one inactive "LevelIns" is supplied as the
// pattern, together with the positions the level buttons take.
N LevelListPanel() {
  N p = PanelRoot("ChooseLevelPanel");
  N board = Board("Board", 1100, 640, "选择关卡");
  N scroll("Scroll View");
  scroll.At(-200, -10, 640, 480);
  N viewport("Viewport");
  viewport.Stretch();
  N content("Content");
  content.Stretch();
  viewport.Kid(content);
  scroll.Kid(viewport);
  N item("LevelIns");
  // The pattern has no size of its own; its child "LevelNode" carries the picture and the click.
  item.At(-220, 170, 0, 0).Off();
  N node("LevelNode");
  node.At(0, 0, 180, 110).Img("Btn_Round", {1, 1, 1, 1}).Btn();
  N chosen("IsChooseLevel");
  chosen.Stretch().Img("Slot_Today", {1, 1, 1, 1}, false);
  N normal("DefcultLevel");
  normal.Stretch().Img("Slot_Future", {1, 1, 1, 1}, false);
  N lock("LockLevel");
  lock.At(0, 0, 64, 64).Img("Icon_Lock", {1, 1, 1, 1}, false);
  // The highlighted card follows the normal one and covers it while shown; the number and then the
  // lock lie above both.
  node.Kid(normal).Kid(chosen).Kid(Label("Level", "", 0, 0, 170, 60, 30)).Kid(lock);
  item.Kid(node);
  N score("ScoreArea");
  score.At(330, 20, 380, 420);
  score.Kid(Label("LevelShow", "", 0, 150, 360, 60, 36, {1, 0.85f, 0.35f, 1}))
      .Kid(Label("LevelInfoShow", "", 0, 30, 360, 160, 26))
      .Kid(Label("RewardLabel", "奖励", -60, -110, 120, 50, 28));
  N reward("RewardCount");
  reward.At(60, -110, 160, 50).Txt("0", 30, {1, 0.9f, 0.4f, 1});
  score.Kid(reward);
  board.Kid(scroll)
      .Kid(score)
      .Kid(Button("GoBtn", "出发", 330, -240, 260, 80, "Btn_Green"))
      .Kid(Button("BackBtn", "返回", -460, 270, 140, 60, "Btn_Blue"));
  p.Kid(Dim());
  AddBoard(p, board);
  // Added to the panel itself and not to the scroll view, so that "LevelIns" below is a direct
  // path.
  p.Kid(item);
  J born = J::array();
  // Three to a row, 200 apart, with rows 140 apart going down. i 4 gives (200, -140) and i 6
  // starts the third row at (0, -280). The list holds seven places.
  for (int i = 0; i < 7; ++i) born.push_back({(i % 3) * 200.0f, -(i / 3) * 140.0f, 0.0f});
  J fields = PanelFields("选择关卡", "MANUE_Scence", "CHOOSELEVEL_PANEL",
                         {Entry("GoBtn", "OnGoClick"), Entry("BackBtn", "OnBackClick")});
  fields["levelBornPos"] = born;
  fields["levelShowInfos"] = "第";
  fields["levelIns"] = "LevelIns";
  // The extra fields are put into the JSON before Add, which avoids reaching back into the
  // component as MenuPanel does.
  p.Add("ChooseLevelPanel", fields);
  return p;
}

// The daily sign-in: an inactive slot as the pattern and seven records that say how each day looks
// and what it gives.
N SignInPanel() {
  N p = PanelRoot("SignPanel");
  N board = Board("Board", 1100, 600, "每日签到");
  N holder("SignItemTrans");
  holder.At(0, 40, 1000, 360);
  N slot("SignItemSlot");
  slot.At(0, 0, 136, 170).Off();
  N bg("Bg");
  bg.Stretch().Img("Slot_Future", {1, 1, 1, 1}, false);
  N icon("GiftIcon");
  icon.At(0, 10, 64, 64).Img("Icon_Coin", {1, 1, 1, 1}, false);
  slot.Kid(bg)
      .Kid(Label("SignDay", "", 0, 62, 130, 36, 24))
      .Kid(icon)
      .Kid(Label("RewardCount", "", 0, -40, 130, 32, 24))
      .Kid(Label("RewardCountInfo", "", 0, -66, 130, 28, 20));
  board.Kid(holder)
      .Kid(Button("GetBtn", "领取", -150, -220, 240, 80, "Btn_Yellow"))
      .Kid(Button("MoreBtn", "看视频三倍领取", 150, -220, 300, 80, "Btn_Green", 26))
      .Kid(Button("CloseBtn", "×", 510, 260, 60, 60, "Btn_Red", 34));
  p.Kid(Dim());
  AddBoard(p, board);
  p.Kid(slot);
  // One amount per day. Day 3 gives a hero instead of coins, so its 0 is a placeholder that isn't
  // written out.
  const int coins[] = {200, 300, 0, 500, 600, 800, 1000};
  J items = J::array();
  for (int i = 0; i < 7; ++i) {
    const bool skin = i == 2;
    // Colours and cards come in three sets, for days already signed, not yet signed and the
    // current one. The slots stand 145 apart from x -435 to 435, 9 more than their width, and
    // alternate between y 15 and -15.
    J it = {{"signDayShow", "第" + std::to_string(i + 1) + "天"},
            {"beSignColor", {0.7f, 0.7f, 0.7f, 1}},  {"noSignColor", {1, 1, 1, 1}},
            {"isSignColor", {1, 0.95f, 0.6f, 1}},    {"beSignSprite", "Slot_Done"},
            {"noSignSprite", "Slot_Future"},          {"isSignSprite", "Slot_Today"},
            {"beRewardColor", {0.6f, 0.6f, 0.6f, 1}}, {"noRewardColor", {1, 0.9f, 0.4f, 1}},
            {"isRewardColor", {1, 1, 1, 1}},
            {"rewardContShow", skin ? "暗影游侠" : std::to_string(coins[i])},
            {"rewardContShowInfo", skin ? "新英雄" : "金币"},
            {"sprite", skin ? "Icon_Gift" : "Icon_Coin"},
            {"signItemRewardType", skin ? "SKIN" : "COIN"},
            {"bornPos", {-435.0f + 145 * i, (i % 2) * -30.0f + 15, 0}}};
    items.push_back(it);
  }
  J fields = PanelFields("签到", "MANUE_Scence", "SIGN_PANEL",
                         {Entry("GetBtn", "OnGetClick"), Entry("CloseBtn", "OnCloseClick"),
                          Entry("MoreBtn", "OnMoultipleGetClick")});
  fields["signItem"] = items;
  // Matches the label of "MoreBtn", which promises three times the reward; change the two
  // together.
  fields["videoTurns"] = 3;
  fields["signItemSlot"] = "SignItemSlot";
  p.Add("SignPanel", fields);
  return p;
}

// The achievement list: an empty scroll view and one inactive row as the pattern.
N AchievementPanel() {
  N p = PanelRoot("AchievementPanel");
  N board = Board("Board", 900, 560, "成就");
  N scroll("Scroll View");
  scroll.At(0, -20, 820, 400);
  N viewport("Viewport");
  viewport.Stretch();
  N content("Content");
  content.Stretch();
  viewport.Kid(content);
  scroll.Kid(viewport);
  board.Kid(scroll).Kid(Button("CloseBtn", "×", 408, 238, 60, 60, "Btn_Red", 34));
  // One row; it shows the claimed look by itself, so claimed records are left as they are.
  N row("AchievementRow");
  row.At(0, 140, 800, 100).Img("Bar_Back", {1, 1, 1, 1}, false).Off();
  N coin("Coin");
  coin.At(40, 0, 44, 44).Img("Icon_Coin", {1, 1, 1, 1}, false);
  N isGet("IsGet");
  // The claimed, unfinished and claimable looks share this spot. Just the claimed one starts
  // active, so a row shows one of them from the beginning.
  isGet.At(300, 0, 160, 70);
  isGet.Kid(Label("Text", "已领取", 0, 0, 160, 60, 26, {0.6f, 0.6f, 0.6f, 1}));
  N noGet("NoGet");
  noGet.At(300, 0, 160, 70).Off();
  noGet.Kid(Button("Button", "未完成", 0, 0, 160, 64, "Btn_Blue", 24));
  N canGet("CanGet");
  canGet.At(300, 0, 160, 70).Off();
  canGet.Kid(Button("Button", "领取", 0, 0, 160, 64, "Btn_Yellow", 26));
  row.Kid(Label("Info", "", -195, 0, 390, 80, 24)).Kid(coin).Kid(Label("GetNumber", "", 135, 0, 130, 60, 26))
      .Kid(isGet).Kid(noGet).Kid(canGet);
  p.Kid(Dim());
  AddBoard(p, board);
  p.Kid(row);
  J fields = PanelFields("成就", "MANUE_Scence", "ACHIEVEMENT_PANEL", {Entry("CloseBtn", "OnCloseClick")});
  // A path from the panel to the row pattern, which is why the row is added to the panel and not
  // to the board.
  fields["achievement"] = "AchievementRow";
  p.Add("AchievementPanel", fields);
  // Rows are laid out by the list: each clone is placed under the previous one.
  return p;
}

N GiftPanel() {
  N p = PanelRoot("GiftPanel");
  N board = Board("Board", 640, 420, "英雄礼包");
  N icon("Icon");
  icon.At(0, 30, 120, 120).Img("Icon_Gift", {1, 1, 1, 1}, false);
  board.Kid(icon)
      .Kid(Label("Info", "观看视频，免费获得英雄：暗影游侠", 0, -60, 560, 60, 28))
      .Kid(Button("GetBtn", "看视频领取", 0, -150, 280, 80, "Btn_Green"))
      .Kid(Button("CloseBtn", "×", 278, 168, 60, 60, "Btn_Red", 34));
  p.Kid(Dim());
  AddBoard(p, board);
  p.Add("GiftPanel", PanelFields("礼包", "MANUE_Scence", "GIFT_PANEL",
                                 {Entry("CloseBtn", "OnCloseClick"), Entry("GetBtn", "OnGetClick")}));
  return p;
}

// The three preview heroes, standing at one spot with just the first active. The stand is at z 5
// and the camera that films it at z 1.2, so the heroes are 3.8 in front of it.
J HeroStand() {
  J stand = {{"name", "CameraRoleTrans"}, {"position", {0, 0, 5}}, {"children", J::array()}};
  // The suits of the Role portraits, in the same order but on a scale of 0 to 1: 0.85 here is 217
  // there.
  const std::vector<std::vector<float>> colours = {{0.85f, 0.2f, 0.15f, 1}, {0.25f, 0.2f, 0.45f, 1}, {0.95f, 0.8f, 0.2f, 1}};
  for (int i = 0; i < 3; ++i) {
    // Each preview faces the camera that films the stand.
    J hero = {{"name", "Hero" + std::to_string(i)},
              {"rotation", {0, 180, 0}},
              {"behaviours", J::array({{{"type", "MeshRenderer"},
                                        {"fields", {{"primitive", "Mesh"}, {"mesh", "humanoid"},
                                                    {"materials", J::array({{{"shader", "Standard"},
                                                                             {"color",
                                                                             colours[static_cast<size_t>(i)]}}})}}}}})}};
    if (i != 0) hero["active"] = false;
    stand["children"].push_back(hero);
  }
  return stand;
}

// The camera that films the stand for the menu's preview image ("PlayerShow_RawImg" shows its picture).
J HeroPreviewCamera() {
  // It has no rotation, so it looks along z towards the stand. targetSize has the proportions of
  // the RawImage that shows the picture.
  return {{"name", "HeroPreviewCamera"},
          {"position", {0, 1.0f, 1.2f}},
          {"behaviours", J::array({{{"type", "Camera"},
                                    {"fields", {{"fieldOfView", 40},
                                                {"backgroundColor", {0.16f, 0.2f, 0.32f, 1}},
                                                {"targetTexture", "ui/HeroPreview"},
                                                {"targetSize", {560, 640}}}}}})}};
}

J ManueScene() {
  J canvas = UICanvas("Canvas");
  // The menu's panels share one canvas, so later ones in this list lie above earlier ones: the
  // hero choice over the menu, the settings over everything else.
  for (const N& p : {MenuPanel(), HeroChoicePanel(), LevelListPanel(), SignInPanel(), AchievementPanel(), GiftPanel(),
                     SettingsPanel("MANUE_Scence")})
    canvas["children"].push_back(p.j);
  return {{"objects", J::array({HeroStand(), HeroPreviewCamera(), canvas, Loader().j, AdsManagerObject()})}};
}

// --- game scene UI ---------------------------------------------------------------------------------------

N SkillButton(const std::string& name, const std::string& sprite, float x, float y, bool ice, bool lock = true) {
  // A square skill button. ice adds a dark radial cover and lock a padlock, which goes in last and
  // lies on top.
  N b(name);
  b.At(x, y, 96, 96).Img(sprite).Btn();
  if (ice) {
    N i("Ice");
    // fillAmount 0 starts with nothing covered.
    i.Stretch().Add("Image", {{"sprite", "Ice"}, {"type", "Filled"}, {"fillMethod", "Radial360"}, {"fillAmount", 0},
                               {"raycastTarget", false}});
    b.Kid(i);
  }
  if (lock) {
    N l("Image");
    l.At(0, 0, 56, 56).Img("Icon_Lock", {1, 1, 1, 1}, false);
    b.Kid(l);
  }
  return b;
}

// A status bar in two parts: the background is named name + "Back" and the coloured fill inside it
// is named name. HudPanel's field paths such as "BloodBack/Blood" depend on that.
N Gauge(const std::string& name, const std::string& sprite, float x, float y, const std::string& label) {
  N g(name + "Back");
  g.At(x, y, 300, 26).Img("Bar_Back", {1, 1, 1, 1}, false);
  N fill(name);
  fill.Stretch().Fill(sprite);
  g.Kid(fill).Kid(Label("Label", label, -190, 0, 80, 30, 22));
  return g;
}

// The HUD of the game scenes, with the controls of the flying hero, the melee hero and the mech
// side by side. The object names matter beyond this function: the key rows, the tutorial steps and
// the press relay refer to them.
N HudPanel() {
  N p = PanelRoot("MainPanel");
  // Beneath every control: drags on the free screen turn the view.
  N look("CameraRotate");
  // The picture has alpha 0 and can't be seen, but it still takes touches over the whole screen.
  // Being the first child, it gets only what no control above it takes.
  look.Stretch().Img("Btn_Round", {1, 1, 1, 0}).Add("CameraRotate");
  p.Kid(look);
  N coinBox("CoinBox");
  coinBox.At(500, 320, 240, 56).Img("Bar_Back", {1, 1, 1, 1}, false);
  N coinIcon("Icon");
  coinIcon.At(-90, 0, 44, 44).Img("Icon_Coin", {1, 1, 1, 1}, false);
  N coinText("Coin");
  coinText.At(20, 0, 160, 50).Txt("0", 28, {1, 0.9f, 0.4f, 1});
  coinBox.Kid(coinIcon).Kid(coinText);
  // Four rows (the mech's shows aboard) kept clear of the gift buttons beneath them.
  p.Kid(Gauge("Blood", "Bar_Blood", -400, 322, "生命"))
      .Kid(Gauge("Exp", "Bar_Exp", -400, 294, "经验"))
      .Kid(Gauge("Crime", "Bar_Crime", -400, 266, "罪恶"))
      .Kid([] {
        // Aboard, the mech's health reads beside the hero's (its bar over the machine would cross the view).
        N g = Gauge("MechBlood", "Bar_Blood", -400, 238, "机甲");
        return g.Off();
      }())
      .Kid(coinBox)
      .Kid(Button("SettingBtn", "设置", 580, 250, 110, 56, "Btn_Blue", 24));

  N clearGroup("ClearCrimeGroup");
  clearGroup.At(-330, 160, 300, 70).Off();
  clearGroup.Kid(Button("ClearCrimeBtn", "清除罪恶 1000", 0, 0, 280, 64, "Btn_Red", 24));
  p.Kid(clearGroup);

  // The flying hero: attack switches and skills, and its flight controls.
  N fit("FitBord");
  fit.At(420, -200, 400, 300);
  N normalSwitch = Button("NormalSwitch", "", -140, 100, 110, 80, "Btn_Round");
  N specialSwitch = Button("SpecialSwitch", "", -20, 100, 110, 80, "Btn_Round");
  // The loop works through pointers so the icons go into the two originals. It has to run before
  // they are added to fit, because Kid copies.
  for (N* sw : {&normalSwitch, &specialSwitch}) {
    N left("LeftIconChoose");
    left.At(-26, 0, 40, 40).Img("Icon_Check", {1, 1, 1, 1}, false);
    N right("RightIconChoose");
    right.At(26, 0, 40, 40).Img("Icon_Check", {1, 1, 1, 1}, false).Off();
    sw->Kid(left).Kid(right);
  }
  fit.Kid(normalSwitch).Kid(specialSwitch);
  const char* iron[] = {"Skill_EnergyBall", "Skill_PowerUp", "Skill_Heal", "Skill_BlackHole", "Skill_Laser"};
  // Three buttons in the upper row and two in the lower one: i 3 comes to x -150, y -110. They get
  // the padlock but no cooldown cover.
  for (int i = 0; i < 5; ++i)
    fit.Kid(SkillButton("IronSkill" + std::to_string(i), iron[i], -150.0f + 100 * (i % 3), i < 3 ? -10 : -110, false));
  // The fly area: its control (from the flight code) moves "FlyBtn" and swaps its up and down pictures.
  N fly("FlyBord");
  fly.At(-500, -200, 200, 200).Img("Btn_Round", {1, 1, 1, 0.25f});
  N flyKnob("FlyBtn");
  flyKnob.At(0, 0, 130, 130);
  // Both the moving part and its "up" picture are called "FlyBtn", so the picture's path inside
  // the area is "FlyBtn/FlyBtn".
  N up("FlyBtn");
  up.Stretch().Img("Btn_Round", {1, 1, 1, 1}, false);
  up.Kid(Label("Text", "飞行", 0, 0, 120, 50, 28));
  N down("FlyBtn (1)");
  down.Stretch().Img("Btn_Round", {0.7f, 0.8f, 1, 1}, false).Off();
  flyKnob.Kid(up).Kid(down);
  // Beside the fly area, where the fly button's travel (up and down) never reaches.
  N glide = Button("GlidingBtn", "滑翔", 180, 0, 140, 56, "Btn_Blue", 24);
  glide.Off();
  fly.Kid(flyKnob).Kid(glide);
  // The stick under the fly button reports how far up or down the finger holds it (a full push is the
  // button's whole travel); the control turns that into the climb and lands on a tap.
  fly.Add("Joystick", {{"radius", 120}}).Add("IronFlyCtrl", {{"buttonGlidingBtn", "GlidingBtn"}});

  // The movement stick of the hero.
  N stick("MoveJoystick");
  stick.At(-440, -230, 240, 240).Img("Btn_Round", {1, 1, 1, 0.3f});
  N knob("Handle");
  knob.At(0, 0, 100, 100).Img("Btn_Round", {1, 1, 1, 0.8f}, false);
  // The knob may travel 80 from the middle of a 240 wide stick, so at full push its edge, 50
  // further, stands slightly outside the picture.
  stick.Kid(knob).Add("Joystick", {{"handle", "Handle"}, {"radius", 80}});
  // On foot the melee hero uses the stick's place; the flying hero's fly area sits above it.
  fly.j["position"] = {-190, -250, 0};

  // The melee hero: attack button and skills.
  N meleeAttack("HulkFitBtn");
  meleeAttack.At(520, -250, 160, 160);
  meleeAttack.Kid(Button("FitBtn", "攻击", 0, 0, 150, 150, "Btn_Round", 34));
  // Above it, while a prop (or a burning tank's gun) is in reach, the pick-up; while one is held, the throw.
  N pickUp = Button("GetThingBtn", "拾取", 20, 160, 150, 64, "Btn_Yellow", 26);
  N throwProp = Button("ThrowThingBtn", "投掷", 20, 160, 150, 64, "Btn_Red", 26);
  // Both buttons have the same place and start hidden, so one shows at a time as long as they
  // aren't switched on together.
  meleeAttack.Kid(pickUp.Off()).Kid(throwProp.Off());
  N hulkSkills("HulkSkillBtnGroup");
  hulkSkills.At(330, -180, 300, 260);
  // Two by two: i 3 comes to x 50, y -50. The order goes with hulkIds below, which gives each
  // button its skill number.
  const char* hulk[] = {"Skill_GroundSmash", "Skill_Dash", "Skill_Beam", "Skill_Throw"};
  for (int i = 0; i < 4; ++i)
    hulkSkills.Kid(SkillButton("HulkSkill" + std::to_string(i), hulk[i], -60.0f + 110 * (i % 2), 60.0f - 110 * (i / 2), true));

  N gifts("GiftGroup");
  gifts.At(-560, 60, 110, 330);
  gifts.Kid(SkillButton("GiftEnergy", "Skill_EnergyBall", 0, 110, false, false))
      .Kid(SkillButton("GiftPower", "Skill_PowerUp", 0, 0, false, false))
      .Kid(SkillButton("Heal", "Icon_Heal", 0, -110, true, false));
  N healVideo = Button("HealVideo", "看视频回血", -400, 60, 200, 56, "Btn_Green", 22);

  // The mech: boarding, leaving and its controls.
  N board = Button("UpISBtn", "驾驶机甲", 200, -300, 200, 64, "Btn_Yellow", 24);
  // Boarding and leaving share one spot and both start hidden.
  board.Off();
  N leave = Button("DownISBtn", "离开机甲", 200, -300, 200, 64, "Btn_Red", 24);
  leave.Off();
  N mech("IsFit");
  // Covers the same area as "FitBord", the flying hero's controls, and starts hidden.
  mech.At(420, -200, 400, 300).Off();
  N fire = Button("IsFireBtn", "开火", 60, -40, 150, 150, "Btn_Round", 32);
  // Firing needs the press and the release, not a click, so the relay calls the panel for each.
  // The path is absolute and relies on main wrapping the UI in a root called "GameUI".
  fire.Add("PressRelay", {{"onDown", J::array({{{"target", "/GameUI/Canvas/MainPanel"}, {"operation", "IsFitStart"}}})},
                          {"onUp",
                          J::array({{{"target", "/GameUI/Canvas/MainPanel"}, {"operation", "IsFitStartEnd"}}})}});
  mech.Kid(fire).Kid(Button("IsRocketBtn", "飞弹", -110, 40, 130, 100, "Btn_Round", 28));

  // The mission board tells from the top of the screen, clear of the middle where the view is dragged; only
  // its button takes touches.
  N missionBoard("MessionBord");
  // Hidden twice at the start: the object is inactive and its group has alpha 0. Both have to
  // change before it can be seen.
  missionBoard.At(0, 265, 480, 150).Img("Panel_Bg", {1, 1, 1, 1}, false).Add("CanvasGroup", {{"alpha", 0}}).Off();
  missionBoard.Kid(Label("Info", "", 0, 20, 430, 80, 26)).Kid(Button("OkBtn", "好的", 0, -45, 160, 52, "Btn_Yellow", 24));

  // Hits taken: the edges flash, an arrow points toward the attacker, a warning shows at low health.
  N flash("HitFlash");
  // The flash and the arrow start at alpha 0, not inactive, and take no touches.
  flash.At(0, 0, 1280, 720).Img("Hit_Edge", {1, 1, 1, 0}, false);
  N arrow("HitArrow");
  arrow.At(0, 200, 64, 64).Img("Hit_Arrow", {1, 1, 1, 0}, false);
  N low("LowHealth");
  low.At(0, 160, 400, 50).Txt("生命值低，快躲开！", 30, {1, 0.3f, 0.25f, 1}).Off();
  // Added ahead of the controls, so the flash lies beneath them and doesn't tint the buttons.
  p.Kid(flash).Kid(arrow).Kid(low);
  p.Kid(stick).Kid(fit).Kid(fly).Kid(meleeAttack).Kid(hulkSkills).Kid(gifts).Kid(healVideo).Kid(board).Kid(leave).Kid(mech)
      .Kid(missionBoard);

  // The number after each line is the entry's position in the list. Inserting or removing one in
  // the middle shifts the ones after it, so new entries belong at the end.
  J e = J::array();
  e.push_back(Entry("FitBord/NormalSwitch", "OnFitSwichBtnDown"));           // 0
  e.push_back(Entry("FitBord/SpecialSwitch", "OnSuperFitSwichBtnDown"));     // 1
  e.push_back(Entry("ClearCrimeGroup/ClearCrimeBtn", "OnClearCirmleBtnDown"));  // 2
  e.push_back(Entry("SettingBtn", "OnSettingBtnDown"));                      // 3
  // The flying hero's buttons send skill numbers 1 to 5.
  for (int i = 0; i < 5; ++i) e.push_back(Entry("FitBord/IronSkill" + std::to_string(i), "OnSkillBtnDown", i + 1));  // 4-8
  e.push_back(Entry("HealVideo", "OnSkillBtnDown", 9));                      // 9
  // No action here: IronFlyCtrl on "FlyBord" names this button in its own fields.
  e.push_back(Entry("FlyBord/GlidingBtn"));                                   // 10: the flight control's glide toggle
  e.push_back(Entry("IsFit/IsRocketBtn", "OnRocketIsBtnDown"));               // 11
  // No action here: the PressRelay on the button calls the panel instead.
  e.push_back(Entry("IsFit/IsFireBtn"));                                      // 12: press and release
  // Sends 2, the same number as IronSkill1; the energy gift below sends 1 like IronSkill0, and the
  // heal gift 3 like IronSkill2.
  e.push_back(Entry("GiftGroup/GiftPower", "OnSkillBtnDown", 2));             // 13
  e.push_back(Entry("UpISBtn", "OnUPISBtnDown"));                             // 14
  e.push_back(Entry("DownISBtn", "OnDownISBtnDown"));                         // 15
  e.push_back(Entry("MessionBord/OkBtn", "OnMessionOkBtnDown"));              // 16
  // Skill numbers by button, from HulkSkill0 to HulkSkill3: HulkSkill0 sends 7. The number 4 is
  // also sent by IronSkill3.
  const int hulkIds[] = {7, 8, 6, 4};
  for (int i = 0; i < 4; ++i) e.push_back(Entry("HulkSkillBtnGroup/HulkSkill" + std::to_string(i), "OnSkillBtnDown", hulkIds[i]));  // 17-20
  // -1 is spelled out just to reach the last parameter, so no argument is written.
  e.push_back(Entry("HulkFitBtn/FitBtn", "OnFitBtnDown", -1, "SMALL"));      // 21
  e.push_back(Entry("GiftGroup/GiftEnergy", "OnSkillBtnDown", 1));            // 22
  e.push_back(Entry("GiftGroup/Heal", "OnSkillBtnDown", 3));                  // 23
  e.push_back(Entry("HulkFitBtn/GetThingBtn", "GeyThingBtn"));                // 24
  e.push_back(Entry("HulkFitBtn/ThrowThingBtn", "ThrowThingBtn"));            // 25
  J fields = PanelFields("主界面", "GAME_Scence", "MAIN_PANEL", e);
  // Paths to the coloured fills inside the gauges, not to their backgrounds.
  fields["bloodImg"] = "BloodBack/Blood";
  fields["lvImg"] = "ExpBack/Exp";
  fields["cirImg"] = "CrimeBack/Crime";
  fields["coin"] = "CoinBox/Coin";
  p.Add("MainPanel", fields);
  return p;
}

N LevelUpPanel() {
  N p = PanelRoot("RankUpPanel");
  N board = Board("Board", 1100, 520, "升级奖励");
  // One reward card. With plain set it has two buttons, one to take the reward and one for a
  // video; without it just the video button, whose label then speaks of unlocking.
  auto choice = [](const std::string& name, const std::string& title, float x, const std::string& icon,
                   const std::string& op, bool plain) {
    N c(name);
    c.At(x, -10, 240, 380).Img("Bar_Back", {1, 1, 1, 1}, false);
    N i("Icon");
    i.At(0, 90, 96, 96).Img(icon, {1, 1, 1, 1}, false);
    c.Kid(i).Kid(Label("Title", title, 0, 10, 230, 50, 28));
    if (plain) c.Kid(Button("PlainBtn", "领取", 0, -70, 200, 64, "Btn_Yellow", 26));
    c.Kid(Button("VideoBtn", plain ? "看视频翻倍" : "看视频解锁", 0, -145, 200, 64, "Btn_Green", 24));
    (void)op;
    return c;
  };
  board.Kid(choice("GetCoin", "金币 +500", -390, "Icon_Coin", "OnGetCoinBtnDown", true))
      .Kid(choice("GetFitLevelUp", "普通技能升级", -130, "Skill_Punch", "OnDefcultSkillLvUPBtnDown", true))
      .Kid(choice("GetSkillLevelUp", "特殊技能升级", 130, "Skill_Beam", "OnSkillLvUPBtnDown", true))
      .Kid(choice("GetNewSkill", "解锁新技能", 390, "Skill_Dash", "OnNewSkillUnLockBtnDown", false));
  p.Kid(Dim());
  AddBoard(p, board);
  J e = J::array();
  // The argument tells the two ways apart: 0 for the plain button, 1 for the video. The new skill
  // has just the video button and sends no argument.
  e.push_back(Entry("GetCoin/PlainBtn", "OnGetCoinBtnDown", 0));
  e.push_back(Entry("GetCoin/VideoBtn", "OnGetCoinBtnDown", 1));
  e.push_back(Entry("GetFitLevelUp/PlainBtn", "OnDefcultSkillLvUPBtnDown", 0));
  e.push_back(Entry("GetFitLevelUp/VideoBtn", "OnDefcultSkillLvUPBtnDown", 1));
  e.push_back(Entry("GetSkillLevelUp/PlainBtn", "OnSkillLvUPBtnDown", 0));
  e.push_back(Entry("GetSkillLevelUp/VideoBtn", "OnSkillLvUPBtnDown", 1));
  e.push_back(Entry("GetNewSkill/VideoBtn", "OnNewSkillUnLockBtnDown"));
  p.Add("RankUpPanel", PanelFields("升级", "GAME_Scence", "RANKUP_PANEL", e));
  return p;
}

N GameOverPanel() {
  N p = PanelRoot("GameOverPanel");
  N board = Board("Board", 640, 400, "游戏结束");
  board.Kid(Label("Info", "英雄倒下了！观看视频即可满血复活。", 0, 40, 560, 80, 28))
      .Kid(Button("RevivalBtn", "看视频复活", -140, -110, 240, 80, "Btn_Green"))
      .Kid(Button("HomeBtn", "返回主页", 140, -110, 240, 80, "Btn_Red"));
  p.Kid(Dim());
  // Brings "RevivalBtn" and "HomeBtn" directly under the panel, where the entries below look for
  // them.
  AddBoard(p, board);
  p.Add("GameOverPanel", PanelFields("游戏结束", "GAME_Scence", "GAMEOVER_PANEL",
                                     {Entry("RevivalBtn", "OnRevivalBtnClick"),
                                      Entry("HomeBtn", "OnHomeBtnClick")}));
  return p;
}

N MissionCompletePanel() {
  N p = PanelRoot("MessionPanel");
  N board = Board("Board", 720, 540, "任务完成");
  N reward("Reward");
  reward.At(-160, 40, 260, 120).Img("Bar_Back", {1, 1, 1, 1}, false);
  N more("RewardMore");
  more.At(160, 40, 260, 120).Img("Bar_Back", {1, 1, 1, 1}, false);
  // Both boxes get the same inner names, so the counts are told apart by the parent:
  // "Reward/RewardCount" and "RewardMore/RewardCount". This has to come before the boxes are
  // copied into the board.
  for (N* r : {&reward, &more}) {
    N icon("Icon");
    icon.At(-80, 0, 56, 56).Img("Icon_Coin", {1, 1, 1, 1}, false);
    N count("RewardCount");
    count.At(30, 0, 160, 60).Txt("+0", 34, {1, 0.9f, 0.4f, 1});
    r->Kid(icon).Kid(count);
  }
  board.Kid(reward).Kid(more)
      .Kid(Label("RewardLabel", "奖励", -160, 120, 200, 40, 26))
      .Kid(Label("RewardMoreLabel", "看视频奖励", 160, 120, 200, 40, 26))
      .Kid(Button("NextBtn", "下一关", -160, -130, 240, 80, "Btn_Yellow"))
      .Kid(Button("GetMoreBtn", "看视频三倍", 160, -130, 240, 80, "Btn_Green"))
      .Kid(Button("HomeBtn", "返回主页", 0, -205, 200, 56, "Btn_Red", 24));
  p.Kid(Dim());
  AddBoard(p, board);
  p.Add("MessionPanel", PanelFields("任务完成", "GAME_Scence", "MESSION_PANEL",
                                    {Entry("NextBtn", "OnNextBtnDown"), Entry("GetMoreBtn", "OnGetMoreBtnDown"),
                                     Entry("HomeBtn", "OnHomeBtnDown")}));
  return p;
}

J Guide() {
  // The tutorial guide: inactive until the course below shows it over a new player's first game.
  N g("Guide");
  // Order 50 lies above the HUD's canvas (0) and below the loading screen (100).
  g.Add("Canvas", {{"sortingOrder", 50}}).Off();
  N mask("Mask");
  mask.Stretch()
      .Img("Mask_Dark", {0, 0, 0, 0.7f})
      .Add("CircleGuide", {{"radius", 10}})
      .Add("RectGuide", {{"widths", 10}, {"heights", 10}})
      .Add("GuideController", {{"rectMat", {{"shader", "UI/GuideRect"}}}, {"circleMat", {{"shader", "UI/GuideCircle"}}}});
  N pointer("Pointer");
  pointer.At(0, 0, 64, 64).Img("Guide_Pointer", {1, 1, 1, 1}, false);
  N task("YinDaoTask");
  // Its button skips the step shown; it sits at the bottom's middle, clear of every control a step shows.
  task.Anchor(0.5f, 0, 0, 60, 180, 60).Img("Btn_Yellow").Btn().Kid(Label("Text", "下一步", 0, 0, 180, 60));
  // Paths beginning with ".." start from this button's parent, the guide; the game's control is
  // given from the root and so depends on the name "GameUI".
  task.Add("YinDaoTask", {{"guideController", "../Mask"}, {"canvas", ".."},
                          {"game", "/GameUI/Canvas/MainPanel/MoveJoystick"}, {"yinDao", "../Pointer"}});
  // The mask goes in first, so the pointer and the skip button lie above the darkened screen.
  g.Kid(mask).Kid(pointer).Kid(task);
  return g.j;
}

// The tutorial's steps: the stick, the melee hero's attack or the flying hero's fly control, and a skill
// (the first one the hero has: the melee hero's comes with the hero worn; the energy-ball gift when none
// is open). Each names the HUD's controls of both hero kinds; the course points at the one shown.
J TutorialCourse() {
  N c("TutorialCourse");
  // The paths leave this object and enter its neighbours, so it has to stay beside "Guide" and
  // "Canvas". A bar within a step separates controls to choose from, and their paths start at the
  // HUD panel.
  c.Add("TutorialCourse", {{"guide", "../Guide"}, {"hud", "../Canvas/MainPanel"},
                           {"board", "../Canvas/MainPanel/MessionBord"},
                           {"steps", J::array({"MoveJoystick", "HulkFitBtn/FitBtn|FlyBord",
                                               "HulkSkillBtnGroup/HulkSkill0|FitBord/IronSkill0|GiftGroup/GiftEnergy"})}});
  return c.j;
}

J GameUI() {
  // The game panels share one canvas, with the HUD first and so beneath the others. main takes the
  // objects out of the result again to put them under one root.
  J canvas = UICanvas("Canvas");
  for (const N& p : {HudPanel(), LevelUpPanel(), MissionCompletePanel(), GameOverPanel(), SettingsPanel("GAME_Scence")})
    canvas["children"].push_back(p.j);
  // The targeting overlay ("Canvas_Secound" with the crosshair "zhunXin") is a template of its own that the
  // game scenes include beside this one.
  return {{"objects", J::array({canvas, Guide(), TutorialCourse()})}};
}

void WriteJson(const fs::path& p, const J& j) {
  // Creates the folders on the way, so the output directories needn't exist yet.
  fs::create_directories(p.parent_path());
  // One space of indent gives each value its own line, and the ordered JSON type keeps keys as
  // they were inserted, so a change here shows up as a small difference in the checked-in files.
  // The stream is a temporary, closed at the end of the statement.
  std::ofstream(p) << j.dump(1) << "\n";
}

// --- the game camera ----------------------------------------------------------------------------------------

// The view of the game scenes, a template of its own: the camera target keeps beside the hero and carries the
// view's turn (drags on the HUD's "CameraRotate"), the rig follows it and picks its settings by the hero's
// animation state, and the camera under the rig shakes about its rest place.
J GameCamera() {
  // Builds an explicit array of three numbers, which keeps the nested braces below easy to read.
  auto v = [](double x, double y, double z) { return J::array({x, y, z}); };
  // The starting position equals disPlayer, so the target begins at the offset it is given for the
  // hero. disIS is a second, higher offset of 4.5.
  J target = {{"name", "CameraTarget"},
              {"position", v(0, 1.2, 0)},
              {"behaviours", J::array({{{"type", "CameraFloowTarget"},
                                        {"fields", {{"disPlayer", v(0, 1.2, 0)}, {"disIS", v(0, 4.5f, 0)},
                                                    {"slerpRotate", v(10, 0, 0)}, {"isReverse", -1}}}}})}};
  // A child of the rig: the rig does the following, and the shake component moves the camera
  // relative to it.
  J camera = {{"name", "Main Camera"},
              {"tag", "MainCamera"},
              {"behaviours", J::array({{{"type", "Camera"}, {"fields", {{"farClipPlane", 900}, {"fieldOfView", 30}}}},
                                       {{"type", "Animator"}, {"fields", {{"controller", "MainCamera"}}}},
                                       {{"type", "CameraShake"}}})}};
  // Close behind and a little above the target: the hero sits in the lower third of the narrow view, and a
  // short damping keeps up with the climbing hero; flying, the view backs off.
  J fly = {{"state", "Fly"}, {"offset", v(0, 1.5, -16)}, {"positionDamping", 0.08}, {"rotationDamping", 0.05}};
  // The fields here are the general settings, and a state in the list brings its own. The view
  // stays 12 behind normally and 16 behind while flying, with slower position damping of 0.08
  // against 0.05. The target path starts at the root "GameCamera", so that name has to stay.
  J rig = {{"name", "CameraRig"},
           {"position", v(0, 12, -30)},
           {"behaviours", J::array({{{"type", "CameraRig"},
                                     {"fields", {{"target", "/GameCamera/CameraTarget"}, {"offset", v(0, 0.5, -12)},
                                                 {"positionDamping", 0.05}, {"rotationDamping", 0.05},
                                                 {"states", J::array({fly})}}}}})},
           {"children", J::array({camera})}};
  // The target and the rig are siblings, so the rig isn't carried along by the target and can
  // follow it with a delay.
  return {{"name", "GameCamera"}, {"children", J::array({target, rig})}};
}

// --- hero skins -------------------------------------------------------------------------------------------

// The suits the hero can wear: one texture per skin of the configuration ("Textures/<name>"), a base colour
// with a lighter chest panel, a darker belt and trim lines, so each suit reads at a glance on the primitive
// body.
struct SkinLook {
  // Becomes the file name of the texture, so it has to match the name the configuration uses.
  const char* name;
  Rgba base, panel, trim;
};

// Paints one suit on a square of 128 from back to front: base, chest panel, belt, badge, side
// lines. Sizes are fractions of n, except the corner radius and the line thickness.
Canvas2D HeroSkin(const SkinLook& k) {
  const int n = 128;
  Canvas2D c(n, n);
  // The rectangle reaches the canvas edges exactly. The outermost pixel centres lie half a pixel
  // inside, which still gives full cover, so the texture has no transparent border.
  c.Shape([&](float x, float y) { return RoundRect(x, y, n / 2.0f, n / 2.0f, n / 2.0f, n / 2.0f, 0); }, k.base);
  c.Shape([&](float x, float y) { return RoundRect(x, y, n / 2.0f, n * 0.66f, n * 0.24f, n * 0.16f, 10); }, k.panel);
  // The belt runs across the full width, centred at 38 percent of the height; y counts upwards
  // here too, so it lies below the chest panel.
  c.Shape([&](float x, float y) { return RoundRect(x, y, n / 2.0f, n * 0.38f, n / 2.0f, n * 0.05f, 0); }, k.trim);
  c.Shape([&](float x, float y) { return Circle(x, y, n / 2.0f, n * 0.66f, n * 0.07f); }, Rgba{250, 250, 240, 255});
  // Two upright lines, 12 percent in from each side, at about x 15 and x 113.
  for (float side : {0.12f, 0.88f})
    c.Shape([&](float x, float y) { return Segment(x, y, n * side, n * 0.05f, n * side, n * 0.95f, 2.5f); }, k.trim);
  return c;
}

void DrawHeroSkins(const fs::path& dir) {
  const SkinLook looks[] = {
      {"Skin_ChiYan", {196, 40, 32, 255}, {246, 180, 50, 255}, {90, 16, 12, 255}},
      {"Skin_AnYing", {40, 40, 52, 255}, {110, 96, 150, 255}, {12, 12, 18, 255}},
      {"Skin_LeiTing", {44, 84, 190, 255}, {250, 230, 90, 255}, {20, 30, 80, 255}},
      {"Skin_BingShuang", {170, 220, 240, 255}, {250, 252, 255, 255}, {60, 120, 170, 255}},
      {"Skin_HuangJin", {212, 168, 50, 255}, {255, 236, 150, 255}, {120, 80, 16, 255}},
  };
  // A writer of its own for another folder. Its records aren't read, so the suits don't appear in
  // sprites.json.
  SpriteWriter skins(dir);
  for (const SkinLook& k : looks) skins.Write(k.name, HeroSkin(k));
}

}  // namespace

int main(int argc, char** argv) {
  // The first argument is the repository root; without one the current folder is used.
  fs::path root = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  fs::path content = root / "content";
  // Checked before anything is removed or written, so a run from the wrong folder stops with an
  // error and leaves the disk as it was.
  if (!fs::is_directory(content)) {
    std::fprintf(stderr, "no content folder under %s\n", root.string().c_str());
    return 1;
  }
  // The pictures go where the client looks for textures (content/textures/<name>.png).
  fs::remove_all(content / "textures" / "ui");
  // The old folder was removed just above, which clears out sprites that are no longer drawn. The
  // writer creates it again, so the order of these two steps matters.
  SpriteWriter sprites(content / "textures" / "ui");
  DrawSprites(sprites);
  // The hero's suits, by the names the configuration gives them ("Textures/Skin_ChiYan").
  fs::remove_all(content / "textures" / "Textures");
  DrawHeroSkins(content / "textures" / "Textures");
  J list = J::object();
  // Has to come after DrawSprites, which fills out. Sizes are in pixels, and the texture name is
  // relative to content/textures and has no extension.
  for (const SpriteOut& s : sprites.out) {
    list[s.name] = {{"size", {s.w, s.h}}, {"texture", "ui/" + s.name}};
    // One number stands for the four edges. Sprites without a border get no such key.
    if (s.border > 0) list[s.name]["border"] = {s.border, s.border, s.border, s.border};
  }
  WriteJson(content / "ui" / "sprites.json", {{"sprites", list}});
  WriteJson(content / "scenes" / "LodingScene.json", LodingScene());
  WriteJson(content / "scenes" / "ManueScene.json", ManueScene());
  // The game scenes bring these objects in through the template "GameUI" (one root per template file).
  J ui = GameUI();
  // GameUI() returns several root objects, so they are put under a single one here. Its name is
  // the first part of absolute paths such as "/GameUI/Canvas/MainPanel".
  J tpl = {{"name", "GameUI"}, {"children", ui["objects"]}};
  WriteJson(content / "templates" / "GameUI.json", {{"objects", J::array({tpl})}});
  WriteJson(content / "templates" / "GameCamera.json", {{"objects", J::array({GameCamera()})}});
  // The loader is a root of its own: a manager kept across loads keeps its whole root.
  WriteJson(content / "templates" / "OrvelLoadScene.json", {{"objects", J::array({Loader().j})}});
  // Counts the UI sprites; the hero suits went through another writer and aren't included.
  std::printf("wrote %zu sprites and the scenes' UI under %s\n", sprites.out.size(), content.string().c_str());
  return 0;
}
