#include "enemies/effect_lifetime.h"

#include "platform/behaviour_registry.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(EffectLifetime);

void EffectLifetime::Awake() { world().Destroy(&object(), lifetime); }

}  // namespace hc
