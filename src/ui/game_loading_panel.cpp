/*
 * Registers the loading panel; its behaviour sits in the class definition.
 */
#include "ui/game_loading_panel.h"

#include "platform/behaviour_registry.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(GameLoadingPanel);

}  // namespace hc
