#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

namespace engine {

// Ray casts against the enabled box colliders of the current scene.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit within `maxDistance` on the layers of `layerMask`; none when nothing is hit.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           unsigned layerMask = Layers::kEverything);
  // Every hit within `maxDistance`, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            unsigned layerMask = Layers::kEverything);
};

}  // namespace engine
