#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace scooter {

// Colours a label and an image by an on/off state.
class UISwitchTextColor : public engine::Component {
  ENGINE_COMPONENT(UISwitchTextColor)
 public:
  engine::Ptr<engine::Text> text;
  engine::Vector4 activeTextColor{1, 1, 1, 1};
  engine::Vector4 inactiveTextColor{0, 0, 0, 1};
  engine::Ptr<engine::Graphic> image;
  engine::Vector4 activeImageColor{1, 1, 1, 1};
  engine::Vector4 inactiveImageColor{1, 1, 1, 1};

  void Activate(bool active);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
