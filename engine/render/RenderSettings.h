#pragma once

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

// Scene-wide lighting shared by every camera.
struct RenderSettings {
  // Hemispheric ambient: the colour light comes in with from above and from below.
  static inline Color ambientSkyColor{0.62f, 0.66f, 0.72f};
  static inline Color ambientGroundColor{0.44f, 0.42f, 0.40f};
  static inline float ambientIntensity = 1.0f;
  // Used when the scene has no light at all (direction the light travels).
  static inline Vector3 defaultKeyDirection{0.45f, -0.75f, 0.5f};
  static inline Color defaultKeyColor{1.0f, 0.97f, 0.92f};
  static inline float defaultKeyIntensity = 1.6f;
  // With a single light, the fill comes from its mirror side at this share of its intensity.
  static inline float fillShare = 0.35f;
  // Multiplies the light before tone mapping.
  static inline float exposure = 1.0f;
};

}  // namespace engine
