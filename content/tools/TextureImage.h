#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace scooter::content {

// An RGBA picture drawn by the generators (colours as 0..1 sRGB), saved as PNG.
class TextureImage {
 public:
  TextureImage(int width, int height, const engine::Vector4& fill = engine::Vector4(0, 0, 0, 1));

  int width() const { return width_; }
  int height() const { return height_; }
  void Set(int x, int y, const engine::Vector4& rgba);
  engine::Vector4 Get(int x, int y) const;
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  // The PNG file's bytes; the same picture always gives the same bytes.
  std::string ToPng() const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace scooter::content
