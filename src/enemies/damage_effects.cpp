/*
 * Creates and switches the damage effects of a machine, without keeping state of its own: the
 * effects are found by child name on each call. EnsureDamageEffects has to run first for anything
 * to be visible; ShowDamageEffects works without the child but then gives only the sound and the
 * result.
 */
#include "enemies/damage_effects.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

namespace {
constexpr const char* kExpore = "Expore";
constexpr float kSmokeAt = 0.7f;
constexpr float kFireAt = 0.4f;

void Activate(SceneObject& effects, size_t index) {
  if (SceneObject* e = effects.GetChild(index)) e->SetActive(true);
}
}  // namespace

SceneObject* EnsureDamageEffects(SceneObject& machine, const Vec3& localPosition) {
  if (SceneObject* e = machine.Find(kExpore)) return e;
  GameManager* gm = GameManager::Instance();
  SceneObject* tpl = gm ? gm->GetPoolTemplate(PoolGameType::Expore) : nullptr;
  if (!tpl) return nullptr;
  SceneObject* e = machine.world().Clone(*tpl, &machine);
  e->SetName(kExpore);
  e->SetLocalPosition(localPosition);
  e->SetLocalRotation(Quat{1, 0, 0, 0});
  for (SceneObject* c : e->children()) c->SetActive(false);
  return e;
}

bool ShowDamageEffects(SceneObject& machine, int hp, int fullHp) {
  SceneObject* effects = machine.Find(kExpore);
  bool exploded = false;
  if (hp <= 0) {
    if (effects) Activate(*effects, 2);
    if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::MissileBlast, 1, machine.position());
    exploded = true;
  }
  if (!effects) return exploded;
  // Thresholds add up: 30 of 100 gives 0.3 and lights both smoke and fire. Nothing here switches
  // an effect off again when hit points rise.
  float r = fullHp > 0 ? static_cast<float>(hp) / static_cast<float>(fullHp) : 0.0f;
  if (r <= kSmokeAt) Activate(*effects, 0);
  if (r <= kFireAt) Activate(*effects, 1);
  return exploded;
}

}  // namespace hc
