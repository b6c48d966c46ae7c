#pragma once
// Shows a pooled hit effect (the mark an enemy attack leaves on the hero) at a point and hands it back to
// the pool after a while. The hand-back is scheduled on the pool itself, which outlives scene changes, so
// an effect shown just before a scene change does not stay switched on in the next scene.
#include "core/tool_types.h"
#include "platform/math.h"

namespace hc {

class SceneObject;

// The effect shown, or null when the kind has no template (the pool has logged why).
SceneObject* ShowPooledHitEffect(PoolGameType kind, const Vec3& position, float seconds = 2);

}  // namespace hc
