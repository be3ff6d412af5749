#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct GlyphAtlasPage;

// One font file (FreeType), rasterised on demand at whole pixel sizes into the glyph atlas.
// Fonts are found by name: "DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique",
// "DejaVuSans-BoldOblique", "FontAwesome"; a "fonts/NAME.ttf" in the data folder comes first.
class Font {
 public:
  struct Glyph {
    float advance = 0;  // pixels
    int left = 0;       // bitmap offset from the pen, pixels
    int top = 0;        // bitmap top above the baseline, pixels
    int width = 0, height = 0;
    GlyphAtlasPage* page = nullptr;
    Vector4 uv{0, 0, 0, 0};
  };
  struct Metrics {
    float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
    float underlinePosition = 0, underlineThickness = 1;
  };

  // The named font; null (and a warning once) when it cannot be found.
  static Font* Get(const std::string& name);
  // The font with `bold` / `italic` applied: its bold or oblique face when there is one.
  static Font* Styled(const std::string& name, bool bold, bool italic);
  // Fonts tried for characters the requested one lacks.
  static const std::vector<Font*>& Fallbacks();

  ~Font();
  const std::string& name() const { return name_; }
  bool HasGlyph(char32_t cp);
  // Null when the font lacks the character.
  const Glyph* GetGlyph(char32_t cp, int pixelSize);
  const Glyph* MissingGlyph(int pixelSize);  // the font's "no such character" box
  const Metrics& GetMetrics(int pixelSize);

 private:
  Font(std::string name, void* face);
  const Glyph* Rasterise(unsigned glyphIndex, int pixelSize);
  void SetSize(int pixelSize);

  std::string name_;
  void* face_;  // FT_Face
  int currentSize_ = 0;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<char32_t, unsigned> indices_;
  std::map<int, Metrics> metrics_;
};

}  // namespace engine
