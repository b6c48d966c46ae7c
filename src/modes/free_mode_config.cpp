/*
 * Checks the chosen mode once, in Awake, and deactivates its own object unless missions are
 * played.
 */
#include "modes/free_mode_config.h"

#include "modes/mission_rules.h"
#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(FreeModeConfig);

void FreeModeConfig::Awake() {
  if (ChosenMode() != GameType::MISSION_GAME) object().SetActive(false);
}

}  // namespace hc
