#pragma once
// Panel identities of the panel framework: which scene a panel belongs to and which panel it is.
#include "core/game_enum.h"

namespace hc {

HC_GAME_ENUM(SceneKind, (MenuScene, "MANUE_Scence"), (GameScene, "GAME_Scence"))

// Other_1 is a spare value no panel uses.
HC_GAME_ENUM(PanelType, MAIN_PANEL, (MENU_PANEL, "MANUE_PANEL"), RANKUP_PANEL, SIGN_PANEL, GIFT_PANEL, LOADING_PANEL,
             (CHOOSEHERO_PANEL, "CHOSEROLE_PANEL"),
             GAMEOVER_PANEL, ACHIEVEMENT_PANEL, (MISSION_PANEL, "MESSION_PANEL"), CHOOSELEVEL_PANEL, SET_PANEL, Other_1)

}  // namespace hc
