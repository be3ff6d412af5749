#pragma once

#include <string>

#include "engine/render/PixelBuffer.h"

namespace scooter::content {

// The shop's standing sale banner, painted in code in the house colours: the headline in
// the sale red on a white card over an accent field, with the shop's word mark.
class BannerPainter {
 public:
  struct Text {
    std::string headline = "40% OFF";
    std::string subline = "Decks, bars, wheels and completes";
    std::string badge = "SALE";
    std::string mark = "RAMP & RAIL";
  };
  // The banner at `width` x `height` (RGB); empty when the fonts cannot be found.
  static engine::PixelBuffer Paint(int width, int height, const Text& text);
};

}  // namespace scooter::content
