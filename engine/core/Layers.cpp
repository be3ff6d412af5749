/*
 * Keeps one process-wide table of 32 layer names, filled with the defaults on first use, which
 * SetName overwrites and NameToLayer searches.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[Layers::kDefault] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[Layers::kUI] = "UI";
    n[Layers::kRanderLayer] = "RanderLayer";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& n = Names();
  // Unnamed slots are skipped, so an empty name gives -1. With duplicate names the lowest index
  // wins.
  for (int i = 0; i < 32; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

bool Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return false;
  Names()[layer] = std::move(name);
  return true;
}

}  // namespace engine
