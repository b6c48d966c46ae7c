#pragma once
// The square a scene's play keeps to. The hero's mover stops at its sides and under its ceiling, so the
// hero (on foot, flying or aboard the mech) cannot leave it; the client draws open country beyond it (ground
// out to the horizon with fields, woods, hills and farms, and a rail along its edge), so the player sees
// where the city ends and why the way stops there. Nothing in play stands or moves because of it: it adds
// no collider, so a game inside the square plays as it would without one.
#include "platform/behaviour.h"
#include "platform/math.h"

namespace hc {

class World;

class PlayArea : public Behaviour {
 public:
  Vec2 center{0, 0};     // world x, z
  float halfSize = 0;    // half the side of the square; 0 or less: no bound
  float ceiling = 0;     // world height nothing steered flies above; 0 or less: none
  int countrySeed = 1;   // lays out the country the client draws round the square
  HC_FIELDS(PlayArea, center, halfSize, ceiling, countrySeed)

  // The scene's play area, or null when the scene has none.
  static const PlayArea* Of(World& world);

  // `delta` cut so that a body at `at` keeping `margin` from the sides (its radius) stays inside: a move
  // along a side or back in is kept whole, the part of it that would cross a side or the ceiling is taken
  // out. A body already outside may come back but goes no farther out.
  Vec3 Limit(const Vec3& at, Vec3 delta, float margin) const;
  bool Contains(const Vec3& p, float margin = 0) const;
};

}  // namespace hc
