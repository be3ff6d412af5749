#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Shows `marker` exactly while `panel` is shown, however the panel was opened or closed (a
// tab closed by a second tap keeps its colours, so its look cannot tell).
class ShownMarker : public engine::Component {
  ENGINE_COMPONENT(ShownMarker)
 public:
  engine::Ptr<engine::Node> panel;
  engine::Ptr<engine::Node> marker;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void LateUpdate() override;
};

}  // namespace scooter
