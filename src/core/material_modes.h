#pragma once
// Switching a material between opaque, cut-out, fade and transparent rendering (blend factors, depth
// writes, alpha keywords and render queue), as the streaming fades need.
#include "core/game_enum.h"

namespace hc {

class Material;

HC_GAME_ENUM(RenderingMode, Opaque, Cutout, Fade, Transparent)

class MaterialModes {
 public:
  static void SetMaterialRenderingMode(Material& material, RenderingMode renderingMode);
};

}  // namespace hc
