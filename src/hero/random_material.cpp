#include "hero/random_material.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render/renderer.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RandomMaterial);

void RandomMaterial::Start() {
  // No materials to choose from: the mesh keeps the one it was made with.
  if (materialsChange.empty()) return;
  MeshRenderer* mesh = object().GetBehaviour<MeshRenderer>();
  if (!mesh) {
    log::Error("{}: \"{}\" changes its material but has no mesh renderer", world().activeSceneName(), object().path());
    return;
  }
  const MaterialRef& chosen = materialsChange[size_t(world().random().Range(0, int(materialsChange.size())))];
  if (chosen) mesh->SetSharedMaterial(chosen.ptr);
}

}  // namespace hc
