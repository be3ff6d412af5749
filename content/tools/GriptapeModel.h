#pragma once

#include <string>
#include <vector>

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// A griptape product: its printed sheet as pictures (one per variant, plus the base picture)
// and a flat deck-shaped sheet showing the base picture, for the product's own picture.
class GriptapeModel {
 public:
  static constexpr int kWidth = 128;   // across the deck
  static constexpr int kHeight = 512;  // along it, tail first

  // False (and `error` set) when the pattern or a colour cannot be printed.
  static bool Build(const std::string& pattern, const ProductLook& look, ModelTemplate& out,
                    std::string* error);
};

}  // namespace scooter::content
