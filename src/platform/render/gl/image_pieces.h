#pragma once
// How sliced and tiled images cover their rectangle: pieces of the rectangle, each with the part of the
// sprite's texture it shows. Plain arithmetic, so it is checked without a GL context.
#include <vector>

#include "platform/math.h"
#include "platform/ui/rect.h"

namespace hc::gl {

struct ImagePiece {
  Rect local;     // in the image's own units
  Vec2 uv0, uv1;  // the texture's corners for the piece's lower-left and upper-right
};

// Nine pieces: the corners keep their border size (left, bottom, right, top, in sprite pixels, one pixel
// to a unit), the edges stretch one way and the middle both. Borders wider than the rectangle shrink in
// proportion. Empty pieces are left out; no borders give one piece.
std::vector<ImagePiece> SlicedPieces(const Rect& r, const Vec4& border, const Vec2& spriteSize, Vec2 uvMin, Vec2 uvMax);

// The sprite repeated at its own size from the lower-left corner, the last row and column cut off at the
// rectangle's edge. More than maxPieces tiles (or a sprite with no size) stretch one piece instead.
std::vector<ImagePiece> TiledPieces(const Rect& r, const Vec2& spriteSize, Vec2 uvMin, Vec2 uvMax, size_t maxPieces);

}  // namespace hc::gl
