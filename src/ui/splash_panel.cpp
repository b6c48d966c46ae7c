/*
 * Asks the scene loader for the menu scene, and does nothing when no loader exists.
 */
#include "ui/splash_panel.h"

#include "platform/behaviour_registry.h"
#include "ui/scene_loader.h"

namespace hc {

HC_REGISTER_BEHAVIOUR(SplashPanel);

void SplashPanel::LoadingGame() {
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSync("ManueScene");
}

}  // namespace hc
