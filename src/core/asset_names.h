#pragma once
// Authored images and animation body masks as the configuration names them; the rendering and animation
// layers look them up by these names when they use them.
#include <string>

namespace hc {

using TextureName = std::string;
using SpriteName = std::string;
using BodyMaskName = std::string;

}  // namespace hc
