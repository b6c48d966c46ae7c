#pragma once
// The path of a shake: a run of offsets around the start, each roughly opposite the one before, that shrinks
// (when fading out) and ends at zero, so a shaken object comes to rest exactly where it started.
#include <vector>

#include "platform/math.h"
#include "platform/random.h"

namespace hc {

// Fills `out` with the offsets of a shake lasting `duration` seconds: about `vibrato` offsets per second (at
// least two), each of at most `strength` per axis, turned up to `randomness` degrees (0..180) away from the
// exact opposite of the previous one. Draws from `random`, so the same seed gives the same shake.
void BuildShakeOffsets(std::vector<Vec3>& out, Random& random, float duration, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut);

// The offset at the fraction t (0..1) of the shake: straight lines from zero through the offsets in turn.
Vec3 ShakeOffsetAt(const std::vector<Vec3>& offsets, float t);

}  // namespace hc
