#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Guards a tab that needs a finished build: it opens the tab on its own object only when the
// build is complete and shows `disabledBGMsgPanel` otherwise.
class BtnScene : public engine::Component {
  ENGINE_COMPONENT(BtnScene)
 public:
  engine::Ptr<engine::Node> disabledBGMsgPanel;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
