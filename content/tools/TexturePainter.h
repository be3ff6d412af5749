#pragma once

#include <string>

#include "content/tools/TextureImage.h"

namespace scooter::content {

// The generated pictures: griptape prints, the grit of a bare deck top, the oil-slick of neo
// chrome and the soft ground shadow. Noise comes from a fixed hash, so every run paints the
// same pixels.
class TexturePainter {
 public:
  // A griptape print, `width` across the deck and `height` along it (row 0 at the tail).
  // Patterns: Solid, Logo, Hex, Camo, Gradient, Checker, Clear, Stripes, Diamond, Waves,
  // Dots; colours are the shop's names (a second colour for two-colour prints).
  // Unknown patterns or colours give nothing.
  static bool Griptape(const std::string& pattern, const std::string& colour,
                       const std::string& second, TextureImage& out);
  static TextureImage Grit(int size);
  static TextureImage NeoChrome(int size);
  static TextureImage ShadowBlob(int size);

  // Value noise in [0, 1] on a lattice of `cell` pixels, repeating every `period` cells.
  static float Noise(float x, float y, int seed);
  static float Hash(int x, int y, int seed);
};

}  // namespace scooter::content
