#pragma once
// The city's navigation mesh resolution. A 2 km city voxelised at the engine's default 0.4 m takes
// seconds to build; the streets and sidewalks are wide enough for a coarser grid. Set when the scene is
// created, before the mesh is built at its first frame.
#include "platform/behaviour.h"

namespace hc {

class CityNavigation : public Behaviour {
 public:
  float cellSize = 0.8f;
  int tileSize = 64;
  HC_FIELDS(CityNavigation, cellSize, tileSize)
  void Awake() override;
};

}  // namespace hc
