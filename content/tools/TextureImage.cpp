/*
 * Keeps a picture as packed rows of four 8-bit channels, turning 0..1 colours into bytes on the
 * way in and back into floats on the way out, and hands those same bytes to stb for the PNG.
 */
#include "content/tools/TextureImage.h"

#include <stb_image_write.h>
#include <algorithm>
#include <cmath>

namespace scooter::content {
namespace {

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Receives the encoded bytes from stb; the context is the string that ToPng returns.
void Collect(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<size_t>(size));
}

}  // namespace

TextureImage::TextureImage(int width, int height, const engine::Vector4& fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height) * 4) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) Set(x, y, fill);
  }
}

void TextureImage::Set(int x, int y, const engine::Vector4& c) {
  // Writes outside the picture are dropped, so a painter may run over the edges.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = Byte(c.r);
  pixels_[i + 1] = Byte(c.g);
  pixels_[i + 2] = Byte(c.b);
  pixels_[i + 3] = Byte(c.a);
}

engine::Vector4 TextureImage::Get(int x, int y) const {
  // Reads outside take the nearest edge pixel. The picture must have at least one pixel, or the
  // clamp range is empty.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return engine::Vector4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

std::string TextureImage::ToPng() const {
  std::string out;
  stbi_write_png_to_func(Collect, &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

}  // namespace scooter::content
