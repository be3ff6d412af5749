#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 named render layers a node can be on; cameras draw the layers of their culling mask.
// Built in: "Default" = 0, "UI" = 5, "RanderLayer" = 8.
class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  static constexpr int kRanderLayer = 8;
  static constexpr int kEverything = -1;  // a mask with every layer

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty when the layer is unnamed or out of range.
  static std::string LayerToName(int layer);
  // Names a layer (0 to 31); false when out of range or the name is taken by another layer.
  static bool SetName(int layer, std::string name);
  // A mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static int MaskOf(int layer) { return (layer >= 0 && layer < kCount) ? (1 << layer) : 0; }
};

}  // namespace engine
