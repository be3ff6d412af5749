#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace scooter::content {

// The shop's colour names as surface finishes: anodised or polished metal for decks, forks,
// bars, clamps, headsets and wheel cores; urethane for tyres; rubber for grips; print colours
// for griptape.
class Palette {
 public:
  struct Finish {
    engine::Vector3 srgb{0.5f};
    float metallic = 0;
    float roughness = 0.5f;
    bool neoChrome = false;  // the oil-slick texture
  };
  enum class Surface { Metal, Urethane, Rubber, Print };

  // The finish of a colour name on a surface; none for a name the shop does not use there.
  static std::optional<Finish> Lookup(const std::string& colour, Surface surface);
  // sRGB to linear, for glTF colour factors.
  static engine::Vector3 Linear(const engine::Vector3& srgb);
  static engine::Vector3 Srgb(const engine::Vector3& linear);
};

}  // namespace scooter::content
