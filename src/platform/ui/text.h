#pragma once
// Texts: a string drawn in a named font inside the rectangle. A TextGradient on the same object recolours
// the glyph vertices from its bottom colour at the text's lowest vertex to its top colour at the highest.
#include <array>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/sprites.h"

namespace hc {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                        LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
std::span<const EnumName<TextAnchor>> EnumNames(TextAnchor);
std::span<const EnumName<FontStyle>> EnumNames(FontStyle);

class Text : public Graphic {
 public:
  std::string text;
  FontRef font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool richText = true;
  HC_FIELDS_BASE(Text, Graphic, text, font, fontSize, fontStyle, alignment, lineSpacing, richText)

  Text() { color = {50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }
  void SetText(std::string s) { text = std::move(s); }

  // Vertex colour at a height across the text, 0 at its lowest vertex and 1 at its highest: the gradient's
  // when one is active on the object, the text's colour otherwise (before tint and group alpha).
  Color VertexColor(float height01) const;
};

// The vertical colour gradient effect for texts.
class TextGradient : public Behaviour {
 public:
  Color topColor{1, 1, 1, 1};
  Color bottomColor{0, 0, 0, 1};
  HC_FIELDS(TextGradient, topColor, bottomColor)

  Color ColorAt(float height01) const;
};

}  // namespace hc
