#pragma once

#include <cstdint>

#include "engine/render/Color.h"

namespace engine {

// An RGBA colour of four bytes, the layout of RGBA8 pixels.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  static Color32 FromColor(const Color& c);

  friend bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
