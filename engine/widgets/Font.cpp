/*
 * Finds fonts by name, opens them with FreeType and turns characters into placed atlas bitmaps.
 * Get resolves a name to a Font kept in a process-wide map; a glyph request then goes from
 * character to glyph index to Rasterise, which renders it and hands the bitmap to GlyphAtlas.
 * Results are cached at each step. A FreeType face holds one current size, shared by all calls on
 * that Font, so SetSize must run before size-dependent data is read.
 */
#include "engine/widgets/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/widgets/GlyphAtlas.h"

namespace engine {

namespace {

// The handle is not released at exit, so faces closed when the Loaded map is destroyed still have
// their library. A failed start is logged once and yields null from then on.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("Font: FreeType cannot start");
    return l;
  }();
  return lib;
}

// Paths in the order Get tries them: an absolute name itself, then the data folder, then the
// system's font folder.
std::vector<std::string> Candidates(const std::string& name) {
  std::vector<std::string> out;
  out.push_back(Files::Combine(Application::dataPath(), "fonts/" + name + ".ttf"));
  if (name == "FontAwesome") {
    out.push_back("/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf");
  } else {
    out.push_back("/usr/share/fonts/truetype/dejavu/" + name + ".ttf");
  }
  if (!name.empty() && name[0] == '/') out.insert(out.begin(), name);
  return out;
}

// Owns the fonts. A null entry records a name that was not found.
std::map<std::string, std::unique_ptr<Font>>& Loaded() {
  static std::map<std::string, std::unique_ptr<Font>> fonts;
  return fonts;
}

}  // namespace

Font::Font(std::string name, void* face) : name_(std::move(name)), face_(face) {}

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

Font* Font::Get(const std::string& name) {
  auto& fonts = Loaded();
  // A name that failed before returns its stored null here, without searching the disk or warning
  // again.
  if (auto it = fonts.find(name); it != fonts.end()) return it->second.get();
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (lib) {
    for (auto& path : Candidates(name)) {
      if (!Files::Exists(path)) continue;
      if (FT_New_Face(lib, path.c_str(), 0, &face) == 0) break;
      // A file that exists but does not open must leave the face null, so the next candidate is
      // tried and the check below holds.
      face = nullptr;
    }
  }
  if (!face) {
    Log::Warning("Font: no font \"" + name + "\"");
    fonts[name] = nullptr;
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  // The constructor is private, so make_unique cannot be used.
  auto* font = new Font(name, face);
  fonts[name].reset(font);
  return font;
}

// Falls back in steps: bold italic tries "-BoldOblique", "-Bold", then the plain name; italic
// alone goes straight from "-Oblique" to the plain name.
Font* Font::Styled(const std::string& name, bool bold, bool italic) {
  if (!bold && !italic) return Get(name);
  std::string suffix = bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique";
  if (Font* f = Get(name + suffix)) return f;
  if (bold && italic)
    if (Font* f = Get(name + "-Bold")) return f;
  return Get(name);
}

const std::vector<Font*>& Font::Fallbacks() {
  static std::vector<Font*> fallbacks = [] {
    std::vector<Font*> v;
    for (const char* n : {"DejaVuSans", "FontAwesome"})
      if (Font* f = Get(n)) v.push_back(f);
    return v;
  }();
  return fallbacks;
}

void Font::SetSize(int pixelSize) {
  if (currentSize_ == pixelSize) return;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, pixelSize);
  currentSize_ = pixelSize;
}

// Index 0 is FreeType's answer for an absent character. It is cached too, and GetGlyph relies on
// the entry made here.
bool Font::HasGlyph(char32_t cp) {
  auto it = indices_.find(cp);
  if (it == indices_.end())
    it = indices_.emplace(cp, FT_Get_Char_Index(static_cast<FT_Face>(face_), cp)).first;
  return it->second != 0;
}

const Font::Metrics& Font::GetMetrics(int pixelSize) {
  if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
  SetSize(pixelSize);
  FT_Face f = static_cast<FT_Face>(face_);
  Metrics m;
  // FreeType gives these in 1/64 pixel: 832 becomes 13.
  m.ascender = f->size->metrics.ascender / 64.0f;
  m.descender = f->size->metrics.descender / 64.0f;
  m.lineHeight = f->size->metrics.height / 64.0f;
  if (FT_IS_SCALABLE(f)) {
    // Underline values are in font units, so they need scaling: at 16 pixels with 2048 units per
    // em, a thickness of 150 gives 1.17, rounded to 1.
    float scale = static_cast<float>(pixelSize) / f->units_per_EM;
    m.underlinePosition = f->underline_position * scale;
    m.underlineThickness = std::max(1.0f, std::round(f->underline_thickness * scale));
  }
  return metrics_[pixelSize] = m;
}

const Font::Glyph* Font::Rasterise(unsigned glyphIndex, int pixelSize) {
  // Size in the high 32 bits, glyph index in the low: size 16, index 5 gives 0x1000000005.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | glyphIndex;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  SetSize(pixelSize);
  FT_Face f = static_cast<FT_Face>(face_);
  Glyph g;
  if (FT_Load_Glyph(f, glyphIndex, FT_LOAD_DEFAULT) == 0 &&
      FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    FT_GlyphSlot slot = f->glyph;
    g.advance = slot->advance.x / 64.0f;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.height = static_cast<int>(slot->bitmap.rows);
    // Blank glyphs such as the space have an advance but no bitmap, so their page stays null.
    if (g.width > 0 && g.height > 0)
      g.page = GlyphAtlas::Instance().Place(g.width, g.height, slot->bitmap.buffer,
                                            slot->bitmap.pitch, g.uv);
  }
  // Glyphs that fail to load are stored as well, with zero advance. Pointers into an unordered_map
  // survive later insertions, so callers may keep them.
  return &(glyphs_[key] = g);
}

const Font::Glyph* Font::GetGlyph(char32_t cp, int pixelSize) {
  if (!HasGlyph(cp)) return nullptr;
  return Rasterise(indices_[cp], pixelSize);
}

const Font::Glyph* Font::MissingGlyph(int pixelSize) { return Rasterise(0, pixelSize); }

}  // namespace engine
