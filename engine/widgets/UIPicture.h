#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A picture made on the CPU for the widget pass (built-in shapes); 8-bit RGBA, rows bottom
// up. The drawing step uploads it again whenever `version` changes.
class UIPicture : public Object {
 public:
  UIPicture(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  int version() const { return version_; }
  void Changed() { ++version_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  int version_ = 1;
};

}  // namespace engine
