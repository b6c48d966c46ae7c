#pragma once
// Scene data for the physics layer matrix: pairs of layers whose colliders neither collide nor report
// trigger overlaps, applied when the scene starts. The arena and the city use it so that the hit volumes
// of a crowd of enemies (layer 9) are not tested against each other every step.
#include <vector>

#include "platform/behaviour.h"

namespace hc {

struct LayerPair {
  int a = 0;
  int b = 0;
  HC_STRUCT(LayerPair, a, b)
};

class IgnoreLayerCollisions : public Behaviour {
 public:
  std::vector<LayerPair> pairs;
  HC_FIELDS(IgnoreLayerCollisions, pairs)
  void Awake() override;
};

}  // namespace hc
