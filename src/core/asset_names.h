#pragma once
// Authored images, sound clips and animation body masks as the configuration names them. The rendering
// and audio layers look assets up by these names when they use them.
#include <string>

namespace hc {

using TextureName = std::string;
using SpriteName = std::string;
using ClipName = std::string;
using BodyMaskName = std::string;

}  // namespace hc
