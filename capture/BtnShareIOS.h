#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// The share button of the iOS build, which has no share path: it only reports the tap and
// says when the build is not finished.
class BtnShareIOS : public engine::Component {
  ENGINE_COMPONENT(BtnShareIOS)
 public:
  engine::Ptr<engine::Node> incompleteMsg;

  void OnClick();
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
