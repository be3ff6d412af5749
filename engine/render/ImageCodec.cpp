/*
 * Converts between encoded pictures in memory and pixel buffers through the stb libraries.
 * Decoding checks the input, reads the header to choose a channel count, then decodes and flips
 * the rows; encoding validates the buffer, flips the rows back and collects the encoder's output.
 * Failures come back as an empty result, with a message only from decoding.
 */
#include "engine/render/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {
namespace {

// The encoder may deliver its output in several pieces, so each call appends to the vector passed
// as context.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

bool WellFormed(const PixelBuffer& p) {
  // Widening width first makes the whole product size_t, so large dimensions do not overflow int.
  // A buffer longer than needed is accepted.
  return p.width > 0 && p.height > 0 && p.channels >= 1 && p.channels <= 4 &&
         p.data.size() >= static_cast<size_t>(p.width) * p.height * p.channels;
}

// Files store rows from the top; pixel buffers from the bottom.
std::vector<uint8_t> FlipRows(const uint8_t* src, int width, int height, int channels) {
  size_t row = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> out(row * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + row * y, src + row * (height - 1 - y), row);
  return out;
}

}  // namespace

std::optional<PixelBuffer> ImageCodec::Decode(const std::vector<uint8_t>& bytes,
                                              std::string* error) {
  return Decode(bytes.data(), bytes.size(), error);
}

std::optional<PixelBuffer> ImageCodec::Decode(const uint8_t* bytes, size_t size,
                                              std::string* error) {
  // stb takes the length as an int, so anything larger must be refused before the casts below.
  if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) {
    if (error) *error = "no picture data";
    return std::nullopt;
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) {
    if (error) *error = std::string("not a picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  // One channel (grey) becomes 3 and two (grey with alpha) become 4.
  int want = (n == 2 || n == 4) ? 4 : 3;
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, want);
  if (!data) {
    if (error) *error = std::string("cannot decode picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  PixelBuffer p;
  p.width = w;
  p.height = h;
  // Here n still holds the file's own channel count, while the pixels were delivered with the
  // requested one.
  p.channels = want;
  p.data = FlipRows(data, w, h, want);
  stbi_image_free(data);
  return p;
}

std::vector<uint8_t> ImageCodec::EncodePNG(const PixelBuffer& p) {
  std::vector<uint8_t> out;
  if (!WellFormed(p)) return out;
  auto rows = FlipRows(p.data.data(), p.width, p.height, p.channels);
  // The flipped rows are tightly packed, hence a stride of width * channels. If encoding fails,
  // partial output is discarded.
  if (!stbi_write_png_to_func(AppendBytes, &out, p.width, p.height, p.channels, rows.data(),
                              p.width * p.channels))
    out.clear();
  return out;
}

std::vector<uint8_t> ImageCodec::EncodeJPG(const PixelBuffer& p, int quality) {
  std::vector<uint8_t> out;
  if (!WellFormed(p)) return out;
  quality = std::clamp(quality, 1, 100);
  auto rows = FlipRows(p.data.data(), p.width, p.height, p.channels);
  if (!stbi_write_jpg_to_func(AppendBytes, &out, p.width, p.height, p.channels, rows.data(),
                              quality))
    out.clear();
  return out;
}

}  // namespace engine
