#pragma once

namespace engine {

// A rectangle of whole pixels: x, y is the bottom-left pixel.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;

  friend bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace engine
