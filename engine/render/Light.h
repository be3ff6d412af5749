#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

// A directional light shining along its node's forward (+Z) direction. The brightest light
// of a scene is the key light, the next the fill; a scene with one light gets a soft fill
// from the opposite side (see RenderSettings).
class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  Color color = Color::White();
  float intensity = 1.0f;

  void Fields(FieldVisitor& v) override;

  // Every enabled light in an active node of a scene.
  static std::vector<Light*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
