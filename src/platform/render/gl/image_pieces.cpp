/*
 * Splits an image's rectangle into pieces, pairing each with the texture area it shows. Slicing
 * cuts both the rectangle and the texture at matching border lines, while tiling repeats the full
 * texture area and trims it at the far edges. Input that cannot be split sensibly falls back to
 * one piece stretched over the whole rectangle.
 */
#include "platform/render/gl/image_pieces.h"

#include <algorithm>
#include <cmath>

namespace hc::gl {

std::vector<ImagePiece> SlicedPieces(const Rect& r, const Vec4& border, const Vec2& spriteSize, Vec2 uvMin, Vec2 uvMax) {
  const Vec4 b = glm::max(border, Vec4(0));
  if (b == Vec4(0) || spriteSize.x <= 0 || spriteSize.y <= 0) return {{r, uvMin, uvMax}};
  // Corners as large as the sprite's borders, unless the rectangle is too small to hold two of them.
  auto fit = [](float lo, float hi, float room) {
    // Both borders shrink by one factor: 20 and 30 in a room of 25 become 10 and 15, leaving a
    // middle of no width that the loop below drops.
    const float k = lo + hi > room && lo + hi > 0 ? room / (lo + hi) : 1.0f;
    return Vec2{lo * k, hi * k};
  };
  const Vec2 bx = fit(b.x, b.z, std::max(r.width, 0.0f)), by = fit(b.y, b.w, std::max(r.height, 0.0f));
  const float xs[4] = {r.x, r.x + bx.x, r.x + r.width - bx.y, r.x + r.width};
  const float ys[4] = {r.y, r.y + by.x, r.y + r.height - by.y, r.y + r.height};
  const Vec2 span = uvMax - uvMin;
  // Uses the unshrunk border, so a squeezed corner still shows its whole artwork. A left border of
  // 20 on a sprite 100 wide cuts at a fifth of the span.
  const float us[4] = {uvMin.x, uvMin.x + span.x * std::min(b.x / spriteSize.x, 1.0f),
                       uvMax.x - span.x * std::min(b.z / spriteSize.x, 1.0f), uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + span.y * std::min(b.y / spriteSize.y, 1.0f),
                       uvMax.y - span.y * std::min(b.w / spriteSize.y, 1.0f), uvMax.y};
  std::vector<ImagePiece> out;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 1e-4f || ys[j + 1] - ys[j] <= 1e-4f) continue;
      out.push_back({Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]), {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
    }
  return out;
}

std::vector<ImagePiece> TiledPieces(const Rect& r, const Vec2& spriteSize, Vec2 uvMin, Vec2 uvMax, size_t maxPieces) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return {{r, uvMin, uvMax}};
  // The small allowance keeps rounding from adding a sliver tile when the sprite divides the
  // rectangle evenly. A width of 250 with a sprite of 100 gives 3 columns, the last 50 wide and
  // showing half the texture. The counts stay in double until the limit has been checked, so huge
  // values never reach the int casts.
  const double nx = std::ceil(r.width / spriteSize.x - 1e-4), ny = std::ceil(r.height / spriteSize.y - 1e-4);
  if (nx * ny > double(maxPieces)) return {{r, uvMin, uvMax}};
  std::vector<ImagePiece> out;
  for (int j = 0; j < int(ny); ++j)
    for (int i = 0; i < int(nx); ++i) {
      const float x0 = r.x + i * spriteSize.x, y0 = r.y + j * spriteSize.y;
      const float w = std::min(spriteSize.x, r.x + r.width - x0), h = std::min(spriteSize.y, r.y + r.height - y0);
      const Vec2 share{w / spriteSize.x, h / spriteSize.y};
      out.push_back({Rect(x0, y0, w, h), uvMin, uvMin + (uvMax - uvMin) * share});
    }
  return out;
}

}  // namespace hc::gl
