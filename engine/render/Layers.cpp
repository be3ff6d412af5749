/*
 * Translates between layer names, layer indexes and bit masks. All lookups and renames go through
 * one table that is created with the built-in names on first use and shared by the whole process.
 */
#include "engine/render/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[Layers::kDefault] = "Default";
    n[Layers::kUI] = "UI";
    n[Layers::kRanderLayer] = "RanderLayer";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return Names()[layer];
}

bool Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return false;
  int existing = NameToLayer(name);
  // A layer may be given its own name again. An empty name is never found, so any number of layers
  // can be unnamed.
  if (existing >= 0 && existing != layer) return false;
  Names()[layer] = std::move(name);
  return true;
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // An unknown name gives -1, which MaskOf turns into 0. With the built-in names, "Default" and
  // "UI" give 1 | 32 = 33.
  for (auto n : names) mask |= MaskOf(NameToLayer(n));
  return mask;
}

}  // namespace engine
