#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels of a picture, 8 bits per channel (1 to 4 channels), rows from the bottom up as the
// GPU keeps them.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<uint8_t> data;

  bool empty() const { return width <= 0 || height <= 0 || data.empty(); }
  const uint8_t* At(int x, int y) const {
    return data.data() + (static_cast<size_t>(y) * width + x) * channels;
  }
  uint8_t* At(int x, int y) {
    return data.data() + (static_cast<size_t>(y) * width + x) * channels;
  }
};

}  // namespace engine
