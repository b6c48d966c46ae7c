/*
 * Applies the listed layer pairs to the physics world once, in Awake; a pair outside 0 to 31 is
 * reported and skipped, and the pairs after it still apply.
 */
#include "enemies/ignore_layer_collisions.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/physics/physics.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(IgnoreLayerCollisions);

void IgnoreLayerCollisions::Awake() {
  Physics& physics = Physics::Of(world());
  for (const LayerPair& p : pairs) {
    if (p.a < 0 || p.a > 31 || p.b < 0 || p.b > 31) {
      log::Error("IgnoreLayerCollisions: \"{}\" names layer pair {}, {}; layers are 0 to 31", object().path(), p.a,
                 p.b);
      continue;
    }
    physics.IgnoreLayerCollision(p.a, p.b);
  }
}

}  // namespace hc
