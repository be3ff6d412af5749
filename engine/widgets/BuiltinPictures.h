#pragma once

#include <memory>
#include <string>

#include "engine/widgets/UIPicture.h"

namespace engine {

// Shapes drawn by the toolkit itself: "rounded" (a 64 x 64 rounded square for nine-slice
// panels, corner radius 24), "circle" (64 x 64). Null for other names.
class BuiltinPictures {
 public:
  static std::shared_ptr<UIPicture> Get(const std::string& name);
};

}  // namespace engine
