#pragma once
// A 2D rectangle: position of its lower-left corner and its size.
#include "platform/math.h"
#include "platform/reflect.h"

namespace hc {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  HC_STRUCT(Rect, x, y, width, height)

  Rect() = default;
  Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside.
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace hc
