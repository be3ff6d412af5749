#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// One of a row of switch buttons: a tap makes it the active one of its row and shows its
// panel.
class BtnWSButton : public engine::Component {
  ENGINE_COMPONENT(BtnWSButton)
 public:
  engine::Ptr<engine::Node> catPanel;  // optional
  bool isActive = false;

  void OnClick();
  void SetActive(bool active);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
