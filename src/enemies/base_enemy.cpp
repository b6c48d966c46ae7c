/*
 * Carries out the death step shared by the enemy kinds, which call it from their own Die.
 */
#include "enemies/base_enemy.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace hc {

void BaseEnemy::Die() {
  // Making its own position the destination halts the agent, so the corpse does not keep
  // travelling during its delay.
  if (auto* agent = object().GetBehaviour<NavMeshAgent>()) agent->SetDestination(object().position());
  world().Destroy(&object(), kCorpseSeconds);
  if (GameManager* gm = GameManager::Instance()) {
    gm->RemoveEnemy(&object());
    gm->ExpChange(getExpValue);
    gm->CirValeChange(getCirValue);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioPlayerEffectAt(SoundType::DIE, object().position());
}

}  // namespace hc
