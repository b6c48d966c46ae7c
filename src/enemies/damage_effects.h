#pragma once
// The damage look of the armoured machines (armoured car, tank, mech): a child "Expore" holding, by index,
// smoke, fire and an explosion, all inactive until the machine is hurt. Smoke comes at 70 % of the full hit
// points or less, fire at 40 % or less, the explosion (and its sound) at 0. Written once for every kind.
#include "platform/math.h"

namespace hc {

class SceneObject;

// The machine's "Expore" child; made from the pool kind Expore's template at `localPosition` when the
// machine has none. Null (the pool logs why) when there is no template.
SceneObject* EnsureDamageEffects(SceneObject& machine, const Vec3& localPosition);
// Shows the effects that `hp` out of `fullHp` calls for. Returns true when this was the explosion.
bool ShowDamageEffects(SceneObject& machine, int hp, int fullHp);

}  // namespace hc
