#pragma once

#include <string>
#include <string_view>

namespace engine {

// Named render layers (0 to 31). Cameras cull by a mask of layer bits.
class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  static constexpr int kRanderLayer = 8;  // the authoring renderer's own layer

  // The layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  // Names a layer; false when the index is out of range.
  static bool SetName(int layer, std::string name);
  static unsigned Mask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  static constexpr unsigned kEverything = 0xFFFFFFFFu;
};

}  // namespace engine
