/*
 * Cuts moves one axis at a time so they stay within a square and under a ceiling, both ignored
 * when halfSize is 0 or less.
 */
#include "platform/play_area.h"

#include <algorithm>
#include <cmath>

#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PlayArea);

const PlayArea* PlayArea::Of(World& world) {
  const PlayArea* area = world.FindObjectOfType<PlayArea>();
  return area && area->halfSize > 0 ? area : nullptr;
}

namespace {
// One axis: from `at`, moving by `d`, within [lo, hi]. Outside, a move toward the inside is kept.
float LimitAxis(float at, float d, float lo, float hi) {
  // A margin wider than the square reverses the range, so it shrinks to the centre: 2 and -2
  // become 0.
  if (lo > hi) lo = hi = (lo + hi) / 2;
  const float to = at + d;
  // From 9 moving 3 with hi 10, 1 is left; from 12, 0, never a push back.
  if (d > 0 && to > hi) return std::max(0.0f, hi - at);
  if (d < 0 && to < lo) return std::min(0.0f, lo - at);
  return d;
}
}  // namespace

Vec3 PlayArea::Limit(const Vec3& at, Vec3 delta, float margin) const {
  if (halfSize <= 0) return delta;
  const float h = halfSize - margin;
  // center.y holds world z.
  delta.x = LimitAxis(at.x, delta.x, center.x - h, center.x + h);
  delta.z = LimitAxis(at.z, delta.z, center.y - h, center.y + h);
  if (ceiling > 0 && delta.y > 0 && at.y + delta.y > ceiling) delta.y = std::max(0.0f, ceiling - at.y);
  return delta;
}

bool PlayArea::Contains(const Vec3& p, float margin) const {
  if (halfSize <= 0) return true;
  const float h = halfSize - margin;
  return std::fabs(p.x - center.x) <= h && std::fabs(p.z - center.y) <= h && (ceiling <= 0 || p.y <= ceiling);
}

}  // namespace hc
