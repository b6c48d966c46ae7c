/*
 * Supplies the content names of the text enums and works out glyph vertex colours, where a
 * gradient on the object takes the place of the text's own colour.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/behaviour_registry.h"
#include "platform/scene_object.h"

namespace hc {

std::span<const EnumName<TextAnchor>> EnumNames(TextAnchor) {
  // Static because the returned span only points at the table, which must outlive the call.
  static const EnumName<TextAnchor> names[] = {
      {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
  return names;
}

std::span<const EnumName<FontStyle>> EnumNames(FontStyle) {
  static const EnumName<FontStyle> names[] = {{"Normal", FontStyle::Normal},
                                              {"Bold", FontStyle::Bold},
                                              {"Italic", FontStyle::Italic},
                                              {"BoldAndItalic", FontStyle::BoldAndItalic}};
  return names;
}

Color TextGradient::ColorAt(float t) const {
  // Heights outside 0..1 take the nearer end's colour. Inside, a channel going from 0.2 at the
  // bottom to 1 at the top is 0.2 + 0.8 * 0.25 = 0.4 at a quarter of the height.
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(bottomColor.r, topColor.r), mix(bottomColor.g, topColor.g), mix(bottomColor.b, topColor.b),
          mix(bottomColor.a, topColor.a)};
}

Color Text::VertexColor(float height01) const {
  // The first enabled gradient decides and later ones are ignored. Its colour replaces the text's,
  // alpha included, rather than multiplying it.
  for (TextGradient* g : object().GetBehaviours<TextGradient>())
    if (g->enabled()) return g->ColorAt(height01);
  return color;
}

HC_REGISTER_BEHAVIOUR(Text);
HC_REGISTER_BEHAVIOUR(TextGradient);

}  // namespace hc
