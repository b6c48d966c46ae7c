#include "hero/random_look.h"

#include "platform/behaviour_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(RandomLook);

void RandomLook::RebuildVariants() {
  skinModelChange.clear();
  const size_t count = object().childCount();
  for (size_t i = 0; i + 1 < count; ++i) {
    SkinModelChange v;
    v.name = std::to_string(i + 1);
    v.modelType = ModelType::NPC;
    v._model = {object().GetChild(i)->handle()};
    v.index = int(i + 1);
    skinModelChange.push_back(std::move(v));
  }
}

void RandomLook::Awake() {
  // Content that was authored without its variant list gets it from its children, as the authoring step would.
  if (skinModelChange.empty()) RebuildVariants();
}

void RandomLook::Start() {
  // Nothing to choose from: the object keeps the look it was made with.
  if (skinModelChange.empty()) return;
  ChangeSkins(world().random().Range(0, int(skinModelChange.size())));
}

void RandomLook::ChangeSkins(int index) {
  if (index < -1 || index >= int(skinModelChange.size())) {
    log::Error("{}: \"{}\" has {} look variants; there is no variant {} (the look stays as it is)",
               world().activeSceneName(), object().path(), skinModelChange.size(), index);
    return;
  }
  for (const SkinModelChange& v : skinModelChange)
    for (const ObjectRef& part : v._model)
      if (SceneObject* o = part.get()) o->SetActive(false);
  if (index < 0) return;
  for (const ObjectRef& part : skinModelChange[size_t(index)]._model)
    if (SceneObject* o = part.get()) o->SetActive(true);
}

}  // namespace hc
