/*
 * Switches two child groups off once, at Start, when the game mode is a siege; without a game
 * manager, or in another mode, both keep their state.
 */
#include "city/population_root.h"

#include "core/game_manager.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(PopulationRoot);

void PopulationRoot::Start() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->GameMode != GameType::SIEGE_GAME) return;
  for (const char* name : {"Traffic_NPC", "Traffic_Car"})
    if (SceneObject* group = object().Find(name)) group->SetActive(false);
}

}  // namespace hc
