/*
 * Converts colour channels between sRGB and linear light, using a straight line near black and a
 * power curve above it; alpha passes through unchanged.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Color::SRGBToLinear(float c) {
  // Input above 1 is cut to 1, so brighter values are lost.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Color::LinearToSRGB(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color Color::ToLinear() const { return {SRGBToLinear(r), SRGBToLinear(g), SRGBToLinear(b), a}; }

Color Color::ToSRGB() const { return {LinearToSRGB(r), LinearToSRGB(g), LinearToSRGB(b), a}; }

}  // namespace engine
