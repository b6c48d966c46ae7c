// hero_rig: rigs the authored hero models (content/authoring/<Hero>Model.json) into the hero templates the
// game loads (content/templates/<Hero>.json). Run it after changing a model or the resource templates, and
// check the output in; a test fails while a checked-in template differs from a fresh rig.
//   build/hero_rig [content-folder]
#include <fstream>
#include <iostream>

#include "core/manager_vars.h"
#include "hero/hero_content_check.h"
#include "hero/hero_kinds.h"
#include "hero/hero_rig.h"
#include "platform/content.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  hc::SetContentRoot(argc > 1 ? argv[1] : HEROCITY_CONTENT_DIR);
  try {
    hc::Templates::Shared().EnsureLoaded();
    const hc::Res& res = hc::ManagerVars::GetManagerVars().res;
    for (const hc::HeroKind& kind : hc::kHeroKinds) {
      auto rigged = hc::HeroRig::RigModelFile(hc::HeroModelPath(kind), res, kind.isHulk);
      if (!rigged) return 1;
      // What the game will load must hold together: the rig's result passes the hero content check.
      hc::World staged(hc::WorldOptions{1, true});
      hc::CheckHeroContent(hc::BuildObjects(*rigged, hc::HeroTemplatePath(kind), staged), hc::HeroTemplatePath(kind));
      const std::string out = hc::HeroTemplatePath(kind);
      std::ofstream(out) << rigged->dump(2) << "\n";
      std::cout << "rigged " << out << "\n";
    }
  } catch (const hc::ContentError& e) {
    hc::log::Error("{}", e.what());
    return 1;
  }
  return 0;
}
