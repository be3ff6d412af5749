/*
 * Tracks enabled lights in one process-wide list: OnEnable adds the light, OnDisable removes it
 * and All() hands out raw pointers. Entries that have become null are purged along the way, so
 * All() returns no null pointers.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Ptr.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {
namespace {
std::vector<Ptr<Light>>& Registry() {
  static std::vector<Ptr<Light>> r;
  return r;
}
}  // namespace

void Light::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("color", color);
  v("intensity", intensity);
}

std::vector<Light*> Light::All() {
  auto& r = Registry();
  std::erase_if(r, [](auto& p) { return !p; });
  std::vector<Light*> out;
  for (auto& p : r) out.push_back(p.get());
  return out;
}

void Light::OnEnable() { Registry().emplace_back(this); }

void Light::OnDisable() {
  std::erase_if(Registry(), [this](auto& p) { return !p || p.get() == this; });
}

}  // namespace engine
