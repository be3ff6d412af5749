#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// An RGBA colour with components 0 to 1, as authored (sRGB). Shaders that light in linear
// space convert it themselves.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  // From 8-bit components.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  Vector4 ToVector4() const { return {r, g, b, a}; }
  static Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

  // The colour with its red, green and blue converted between sRGB and linear light.
  Color ToLinear() const;
  Color ToSRGB() const;
  static float SRGBToLinear(float c);
  static float LinearToSRGB(float c);

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
