/*
 * Reads the menu's mode at creation, before any Start, and deactivates its object outside
 * MISSION_GAME.
 */
#include "modes/mission_levels_root.h"

#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(MissionLevelsRoot);

void MissionLevelsRoot::Awake() {
  if (ChosenMode() != GameType::MISSION_GAME) object().SetActive(false);
}

}  // namespace hc
