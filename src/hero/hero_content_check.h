#pragma once
// Checks built content for the parts the hero's behaviours need, so a broken hero or overlay is refused
// where it is read instead of standing still in play: a PlayerCtrl needs its capsule mover, a skill
// controller with its gun and an animation controller among its children; the targeting overlay needs
// its crosshair "zhunXin". Throws ContentError naming the file and the object.
#include <string>
#include <vector>

namespace hc {

class SceneObject;

void CheckHeroContent(const std::vector<SceneObject*>& roots, const std::string& fileName);

}  // namespace hc
