#pragma once
// The two hero builds and where their authored model and rigged template live.
#include <string>

#include "platform/content.h"

namespace hc {

struct HeroKind {
  const char* templateName;
  bool isHulk;  // the configuration's build switch this hero belongs to
};

inline constexpr HeroKind kHeroKinds[] = {{"HeroHulk", true}, {"HeroIron", false}};

inline std::string HeroModelPath(const HeroKind& k) { return ContentRoot() + "/authoring/" + k.templateName + "Model.json"; }
inline std::string HeroTemplatePath(const HeroKind& k) { return ContentRoot() + "/templates/" + k.templateName + ".json"; }
// The hero template of the build the configuration selects.
inline const char* HeroTemplateFor(bool isHulk) { return isHulk ? kHeroKinds[0].templateName : kHeroKinds[1].templateName; }

}  // namespace hc
