#include "engine/widgets/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/widgets/UIPicture.h"

namespace engine {

GlyphAtlas& GlyphAtlas::Instance() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() {
  pages_.push_back(std::make_unique<GlyphAtlasPage>());
  std::vector<uint8_t> white(4 * 4, 255);
  Vector4 uv;
  Place(4, 4, white.data(), 4, uv);
  // The middle of the block, away from filtered edges.
  whiteUV_ = Vector2((uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f);
}

GlyphAtlasPage* GlyphAtlas::Place(int width, int height, const uint8_t* rows, int pitch,
                                  Vector4& uv) {
  constexpr int kPad = 1;
  const int S = GlyphAtlasPage::kSize;
  width = std::min(width, S - 2 * kPad);
  height = std::min(height, S - 2 * kPad);
  GlyphAtlasPage* page = pages_.back().get();
  if (page->shelfX + width + 2 * kPad > S) {  // next shelf
    page->shelfY += page->shelfHeight;
    page->shelfX = 0;
    page->shelfHeight = 0;
  }
  if (page->shelfY + height + 2 * kPad > S) {  // next page
    pages_.push_back(std::make_unique<GlyphAtlasPage>());
    page = pages_.back().get();
  }
  int x = page->shelfX + kPad, y = page->shelfY + kPad;
  for (int r = 0; r < height; ++r) {
    uint8_t* dst = &page->pixels[static_cast<size_t>(y + (height - 1 - r)) * S + x];
    std::memcpy(dst, rows + static_cast<ptrdiff_t>(r) * pitch, width);
  }
  page->shelfX += width + 2 * kPad;
  page->shelfHeight = std::max(page->shelfHeight, height + 2 * kPad);
  ++page->version;
  uv = Vector4(float(x) / S, float(y) / S, float(x + width) / S, float(y + height) / S);
  return page;
}

void GlyphAtlas::AddPicture(const UIPicture& picture) {
  // Keyed as the drawing step names pictures: by their Object.
  const void* key = static_cast<const Object*>(&picture);
  if (pictures_.count(key)) return;
  const int w = picture.width(), h = picture.height();
  const int S = GlyphAtlasPage::kSize;
  if (w <= 0 || h <= 0 || w + 2 > S - 2 || h + 2 > S - 2) return;
  // Alpha of the picture (rows bottom up) into a top-down bitmap one texel larger all round.
  const int W = w + 2, H = h + 2;
  std::vector<uint8_t> rows(static_cast<size_t>(W) * H);
  for (int r = 0; r < H; ++r) {
    int y = std::clamp(h - r, 0, h - 1);  // bitmap row r (top down) is picture row y
    for (int c = 0; c < W; ++c) {
      int x = std::clamp(c - 1, 0, w - 1);
      rows[static_cast<size_t>(r) * W + c] =
          picture.pixels()[(static_cast<size_t>(y) * w + x) * 4 + 3];
    }
  }
  Vector4 uv;
  GlyphAtlasPage* page = Place(W, H, rows.data(), W, uv);
  // The inner rectangle: the picture itself, without the repeated edge.
  const float t = 1.0f / S;
  pictures_[key] = {page, Vector4(uv.x + t, uv.y + t, uv.z - t, uv.w - t)};
}

}  // namespace engine
