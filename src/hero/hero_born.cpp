#include "hero/hero_born.h"

#include "core/manager_vars.h"
#include "hero/hero_kinds.h"
#include "hero/player_ctrl.h"
#include "platform/behaviour_registry.h"
#include "platform/content.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

namespace {

// Whatever the scene's behaviours authored against the marker ("the player" of streaming, spawners and
// switches) now refers to the hero. Each behaviour's fields go through a copy so the remap never reads
// what it is writing.
void RetargetReferences(World& world, const SceneObject& from, const SceneObject& to) {
  CloneMap map;
  map.slots[from.slotIndex()] = to.slotIndex();
  const CloneMap keep;
  for (SceneObject* root : world.roots())
    for (Behaviour* b : root->GetBehavioursInChildren<Behaviour>(true)) {
      if (&b->object() == &to || b->object().IsChildOf(&to)) continue;
      std::unique_ptr<Behaviour> copy = b->NewSameKind();
      if (!copy) continue;
      copy->CopyFieldsFrom(*b, keep);
      b->CopyFieldsFrom(*copy, map);
    }
}

}  // namespace

SceneObject* PlaceConfiguredHero(World& world, const SceneObject& spot, float height) {
  if (world.FindObjectOfType<PlayerCtrl>()) return nullptr;
  const bool isHulk = ManagerVars::GetManagerVars().gameDefaultConfig.isHulk;
  const char* name = HeroTemplateFor(isHulk);
  SceneObject* hero = Templates::Shared().Find(name);
  if (!hero) {
    log::Error("no hero template \"{}\" to place at \"{}\"", name, spot.name());
    return nullptr;
  }
  SceneObject* placed = world.Clone(*hero, spot.position() + Vec3(0, height, 0), spot.rotation());
  RetargetReferences(world, spot, *placed);
  return placed;
}

void HeroBorn::Awake() {
  PlaceConfiguredHero(world(), object(), height);
  // Out of every search at once (it shares the hero's tag), and gone at the end of the frame.
  object().SetActive(false);
  world().Destroy(&object());
}

HC_REGISTER_BEHAVIOUR(HeroBorn);

}  // namespace hc
