#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One page of the glyph atlas: 8-bit coverage, rows bottom up. `version` grows with every
// change so the drawing step knows when to upload it again.
struct GlyphAtlasPage {
  static constexpr int kSize = 1024;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kSize * kSize, 0);
  int version = 1;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

// Rasterised glyphs of every font and size, packed in shelves on pages. Page 0 starts with a
// block of full coverage that solid shapes sample, so they batch with text.
class GlyphAtlas {
 public:
  static GlyphAtlas& Instance();

  // Copies a top-down coverage bitmap into the atlas; returns its page and texture rectangle
  // (u0, v0, u1, v1 with v0 at the bitmap's bottom row).
  GlyphAtlasPage* Place(int width, int height, const uint8_t* rows, int pitch, Vector4& uv);

  GlyphAtlasPage* whitePage() { return pages_[0].get(); }
  Vector2 whiteUV() const { return whiteUV_; }
  const std::vector<std::unique_ptr<GlyphAtlasPage>>& pages() const { return pages_; }

 private:
  GlyphAtlas();
  std::vector<std::unique_ptr<GlyphAtlasPage>> pages_;
  Vector2 whiteUV_;
};

}  // namespace engine
