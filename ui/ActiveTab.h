#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class Graphic;
}

namespace scooter {

// A tab of the screen's main tab bar: one of its siblings is open at a time, and an open
// tab closes again when tapped.
class ActiveTab : public engine::Component {
  ENGINE_COMPONENT(ActiveTab)
 public:
  engine::Ptr<engine::Node> catPanel;
  engine::Vector4 normalColor{1, 1, 1, 1};
  engine::Vector4 activeColor{0.07843138f, 0.7137255f, 0.9411765f, 1};
  engine::Vector4 activeTextColor{1, 1, 1, 1};
  bool isActive = false;
  engine::Ptr<engine::Graphic> text;
  engine::Ptr<engine::Graphic> image;

  void Onclick();
  void Activate();
  void Deactivate();
  void SetActive(bool active);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
