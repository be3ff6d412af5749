#pragma once

#include "engine/core/Component.h"

namespace scooter {

// A spinner that steps 45 degrees every `speedRate` seconds.
class RotateLoadingBar : public engine::Component {
  ENGINE_COMPONENT(RotateLoadingBar)
 public:
  float speedRate = 1;
  float curTime = 0;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace scooter
