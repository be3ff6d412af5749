#pragma once

#include <string>

#include "engine/render/PixelBuffer.h"

namespace scooter::content {

// A store's static map, painted in code in the house colours: city blocks between streets,
// a park and the river, the store's street and its cross street named, and the store's pin in
// the middle. The seed varies the streets around it, so two stores look apart.
class MapPainter {
 public:
  struct Place {
    std::string street = "Skate Lane";
    std::string crossStreet = "Brunswick Street";
    std::string name = "RAMP & RAIL";
    unsigned seed = 1;
  };
  // The map at `width` x `height` (RGB); empty when the fonts cannot be found.
  static engine::PixelBuffer Paint(int width, int height, const Place& place);
};

}  // namespace scooter::content
