/*
 * Clamps each float channel to 0..1 and rounds to the nearest byte, so 0.5 becomes 128.
 */
#include "engine/render/Color32.h"

#include <algorithm>
#include <cmath>

namespace engine {

static uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color32 Color32::FromColor(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace engine
