#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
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

class UIPicture;

// Rasterised glyphs of every font and size, packed in shelves on pages. Page 0 starts with a
// block of full coverage that solid shapes sample, so they batch with text; the toolkit's own
// shapes (white, only their coverage matters) are kept here too, for the same reason.
class GlyphAtlas {
 public:
  static GlyphAtlas& Instance();

  // Copies a top-down coverage bitmap into the atlas; returns its page and texture rectangle
  // (u0, v0, u1, v1 with v0 at the bitmap's bottom row).
  GlyphAtlasPage* Place(int width, int height, const uint8_t* rows, int pitch, Vector4& uv);

  // Copies a white picture's coverage into the atlas, its edge texels repeated around it so
  // that filtering at its border samples as a picture of its own would (clamped). For
  // pictures that live as long as the atlas (the built-in shapes): it is found by address.
  void AddPicture(const UIPicture& picture);
  // Where a picture added above lies: its page and the texture rectangle of the picture's
  // (0, 0)-(1, 1); null for any other picture.
  struct PictureSlot {
    GlyphAtlasPage* page;
    Vector4 uv;
  };
  const PictureSlot* FindPicture(const void* picture) const {
    auto it = pictures_.find(picture);
    return it == pictures_.end() ? nullptr : &it->second;
  }

  GlyphAtlasPage* whitePage() { return pages_[0].get(); }
  Vector2 whiteUV() const { return whiteUV_; }
  const std::vector<std::unique_ptr<GlyphAtlasPage>>& pages() const { return pages_; }

 private:
  GlyphAtlas();
  std::vector<std::unique_ptr<GlyphAtlasPage>> pages_;
  std::unordered_map<const void*, PictureSlot> pictures_;
  Vector2 whiteUV_;
};

}  // namespace engine
