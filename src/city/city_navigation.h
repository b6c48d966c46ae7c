#pragma once
// The city's navigation mesh resolution. A 2 km city voxelised at the engine's default 0.4 m takes
// seconds to build; the streets and sidewalks are wide enough for a coarser grid. The scene loader reads it
// before it builds the mesh under the loading bar; a world built without the loader takes it on waking.
#include "platform/behaviour.h"
#include "platform/nav/nav_mesh.h"

namespace hc {

class CityNavigation : public Behaviour, public NavMeshSettingsSource {
 public:
  float cellSize = 0.8f;
  int tileSize = 64;
  HC_FIELDS(CityNavigation, cellSize, tileSize)
  void Awake() override;
  bool ApplyTo(NavMeshSettings& s) const override;
};

}  // namespace hc
