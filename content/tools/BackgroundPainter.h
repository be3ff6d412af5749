#pragma once

#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace scooter::content {

// The downloadable backgrounds of the build view, painted in code: portrait pictures (9:16)
// of the places a stunt scooter is ridden, kept soft so the build stays the hero.
class BackgroundPainter {
 public:
  struct Background {
    std::string id;    // file stem: "skatepark"
    std::string name;  // what the chooser shows: "Skatepark"
  };
  static const std::vector<Background>& All();
  // The picture of `id` at `width` x `height` (RGB).
  static engine::PixelBuffer Paint(const std::string& id, int width, int height);
};

}  // namespace scooter::content
