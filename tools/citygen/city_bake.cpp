#include "city_bake.h"

#include "platform/content.h"
#include "platform/nav/nav_mesh.h"
#include "platform/world.h"

namespace citygen {

std::string BakeNavMesh(const std::string& sceneText, const std::string& fileName) {
  hc::Templates::Shared().EnsureLoaded();
  // A dormant world, as the loader stages a scene: nothing wakes, nothing moves.
  hc::World staging(hc::WorldOptions{1, true});
  hc::BuildObjects(hc::ParseJson(sceneText, fileName), fileName, staging);
  return hc::BakeNavMesh(staging);
}

}  // namespace citygen
