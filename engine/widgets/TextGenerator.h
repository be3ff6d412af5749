#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/widgets/TextAnchor.h"
#include "engine/widgets/UIRect.h"

namespace engine {

struct GlyphAtlasPage;

struct TextSettings {
  std::string font = "DejaVuSans";
  float fontSize = 32;  // canvas units
  bool bold = false, italic = false;
  Vector4 color{0, 0, 0, 1};
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;      // break lines at the rectangle's width
  bool truncate = true;  // drop lines below the rectangle
  float lineSpacing = 1;
  bool richText = true;
  float pixelsPerUnit = 1;  // screen pixels per canvas unit: glyphs are rasterised at this scale
  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// One glyph or line (underline, strike-through) to draw.
struct TextQuad {
  UIRect rect;  // units, relative to the text rectangle's top-left corner (y up)
  Vector4 uv;   // u0, v0, u1, v1
  Vector4 color;
  GlyphAtlasPage* page;
};

struct TextLayout {
  std::vector<TextQuad> quads;
  // Caret place before each character (and after the last): bottom of the line box, and the
  // line box height; units, relative to the top-left corner like the quads.
  std::vector<Vector2> caret;
  std::vector<float> caretHeight;
  int lineCount = 0;
  float width = 0, height = 0;  // extent of the laid-out lines, units
};

// Lays text out: rich-text styles, line breaking at spaces (inside words when one does not
// fit), alignment, truncation; glyphs come from the fonts' atlas at whole pixel sizes and
// stand on whole pixels, so text is crisp at every scale.
class TextGenerator {
 public:
  static TextLayout Generate(std::u32string_view text, const TextSettings& settings,
                             Vector2 extents);
};

}  // namespace engine
