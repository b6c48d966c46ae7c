#include "enemies/effect_lifetime.h"

#include "core/pooled_clone.h"
#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(EffectLifetime);

// Counted from each switch-on: a clone the pool hands out again lives its full time again.
void EffectLifetime::OnEnable() { RetireObject(object(), lifetime); }

}  // namespace hc
