/*
 * Draws a few named shapes in code and hands out one shared picture for each. The first request
 * for a known name draws it, caches it and adds it to the glyph atlas; later ones return the
 * cached picture. An unknown name gives null and is not cached.
 */
#include "engine/widgets/BuiltinPictures.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/widgets/GlyphAtlas.h"

namespace engine {

namespace {
// Coverage of a rounded square of side `size` with corner radius `r`, sampled 4x4 per pixel
// so the edge is smooth.
std::shared_ptr<UIPicture> RoundedSquare(int size, float r) {
  auto pic = std::make_shared<UIPicture>(size, size);
  auto& px = pic->pixels();
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          float fx = x + (sx + 0.5f) / 4, fy = y + (sy + 0.5f) / 4;
          // The nearest point of the inner square; a sample is inside when it lies within `r` of
          // it. The radius must not exceed half the size, or the clamp bounds would cross. At
          // exactly half, the inner square is a single point and the shape a circle.
          float cx = std::clamp(fx, r, size - r), cy = std::clamp(fy, r, size - r);
          float dx = fx - cx, dy = fy - cy;
          if (dx * dx + dy * dy <= r * r) ++inside;
        }
      }
      uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // All 16 samples inside give 255, 8 give 127.
      p[3] = static_cast<uint8_t>(inside * 255 / 16);
    }
  }
  return pic;
}
}  // namespace

std::shared_ptr<UIPicture> BuiltinPictures::Get(const std::string& name) {
  static std::map<std::string, std::shared_ptr<UIPicture>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  std::shared_ptr<UIPicture> pic;
  if (name == "rounded")
    pic = RoundedSquare(64, 24);
  else if (name == "circle")
    pic = RoundedSquare(64, 32);
  if (pic) {
    made[name] = pic;
    GlyphAtlas::Instance().AddPicture(*pic);
  }
  return pic;
}

}  // namespace engine
