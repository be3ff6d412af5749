#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {
class Graphic;
}

namespace scooter {

// Colours the graphic on its own node by an on/off state; only an "on" graphic takes touches.
class UIColorState : public engine::Component {
  ENGINE_COMPONENT(UIColorState)
 public:
  engine::Vector4 activeColor{1, 1, 1, 1};
  engine::Vector4 inactiveColor{1, 1, 1, 0.5f};
  engine::Ptr<engine::Graphic> graphics;

  void SetActive(bool b);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
