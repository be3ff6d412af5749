#pragma once

#include "engine/core/Component.h"

namespace scooter {

// Turns its node about the world's vertical axis at a steady speed.
class Turntable : public engine::Component {
  ENGINE_COMPONENT(Turntable)
 public:
  float degreesPerSecond = 20.0f;

 protected:
  void Update() override;
};

}  // namespace scooter
