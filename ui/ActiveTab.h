#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class Graphic;
}

namespace scooter {

// A tab of the screen's main tab bar: opens its page and closes the pages of its sibling tabs.
class ActiveTab : public engine::Component {
  ENGINE_COMPONENT(ActiveTab)
 public:
  engine::Ptr<engine::Node> catPanel;  // the page this tab opens
  engine::Vector4 normalColor{1, 1, 1, 1};
  engine::Vector4 activeColor{1, 1, 1, 1};
  bool isActive = false;
  engine::Ptr<engine::Graphic> text;
  engine::Ptr<engine::Graphic> image;

  // Closes the tab when open, else opens it.
  void Onclick();
  // Opens this tab and closes every other tab under the same parent.
  void Activate();
  // Closes the page and leaves the colours as they are.
  void Deactivate();
  void SetActive(bool active);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
