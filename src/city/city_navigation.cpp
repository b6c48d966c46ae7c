/*
 * Checks the configured grid values and copies them into the world's mesh settings on waking, or
 * into whichever settings object a caller passes to ApplyTo().
 */
#include "city/city_navigation.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(CityNavigation);

void CityNavigation::Awake() { ApplyTo(NavMesh::Of(world()).settings()); }

bool CityNavigation::ApplyTo(NavMeshSettings& s) const {
  // Both values are tested before either is written, so a rejected pair leaves s untouched; a
  // tileSize of 8 passes, 7 does not.
  if (cellSize <= 0 || tileSize < 8) {
    log::Error("\"{}\": CityNavigation needs cellSize > 0 and tileSize >= 8 (has {} and {}); the mesh keeps its "
               "settings",
               object().path(), cellSize, tileSize);
    return false;
  }
  s.cellSize = cellSize;
  s.tileSize = tileSize;
  return true;
}

}  // namespace hc
