/*
 * Loads the menu scene; Start calls it by name after enterTime seconds.
 */
#include "ui/loding_panel.h"

#include "platform/behaviour_registry.h"
#include "ui/orvel_load_scene.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(LodingPanel);

void LodingPanel::LodingGame() {
  if (OrvelLoadScene* loader = OrvelLoadScene::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
