/*
 * Each known mode is one row of arguments to a single helper, which writes every property it
 * manages, on or off. A switch therefore leaves nothing of the previous mode behind, and modes can
 * follow one another in any order.
 */
#include "core/material_modes.h"

#include "platform/render/material.h"

namespace hc {

namespace {
// Standard blend-factor codes.
constexpr int kZero = 0, kOne = 1, kSrcAlpha = 5, kOneMinusSrcAlpha = 10;

void Apply(Material& m, int src, int dst, int zWrite, bool alphaTest, bool alphaBlend, bool premultiply, int queue) {
  m.SetInt("_SrcBlend", src);
  m.SetInt("_DstBlend", dst);
  m.SetInt("_ZWrite", zWrite);
  auto keyword = [&m](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
  keyword("_ALPHATEST_ON", alphaTest);
  keyword("_ALPHABLEND_ON", alphaBlend);
  keyword("_ALPHAPREMULTIPLY_ON", premultiply);
  m.SetRenderQueue(queue);
}
}  // namespace

void MaterialModes::SetMaterialRenderingMode(Material& material, RenderingMode renderingMode) {
  switch (renderingMode) {
    case RenderingMode::Opaque: Apply(material, kOne, kZero, 1, false, false, false, -1); break;
    case RenderingMode::Cutout: Apply(material, kOne, kZero, 1, true, false, false, 2450); break;
    case RenderingMode::Fade: Apply(material, kSrcAlpha, kOneMinusSrcAlpha, 0, false, true, false, 3000); break;
    // Premultiplied blending: the source is added whole and only the background is dimmed, so at
    // alpha 0.25 the result is the source plus 0.75 of what lies behind.
    case RenderingMode::Transparent: Apply(material, kOne, kOneMinusSrcAlpha, 0, false, false, true, 3000); break;
    default: break;  // other values change nothing
  }
}

}  // namespace hc
