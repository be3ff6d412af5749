#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace engine {

// PNG and JPEG pictures to and from pixels.
class ImageCodec {
 public:
  static constexpr int kDefaultJpegQuality = 75;

  // Decodes a PNG or JPEG (or another format stb_image reads). Grey pictures become RGB,
  // grey with alpha RGBA. On failure returns none and, when given, sets `error`.
  static std::optional<PixelBuffer> Decode(const std::vector<uint8_t>& bytes,
                                           std::string* error = nullptr);
  static std::optional<PixelBuffer> Decode(const uint8_t* bytes, size_t size,
                                           std::string* error = nullptr);

  // Encodings of the pixels; empty when the buffer is empty or malformed. JPEG drops alpha;
  // its quality is clamped to 1..100.
  static std::vector<uint8_t> EncodePNG(const PixelBuffer& pixels);
  static std::vector<uint8_t> EncodeJPG(const PixelBuffer& pixels,
                                        int quality = kDefaultJpegQuality);
};

}  // namespace engine
