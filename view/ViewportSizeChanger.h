#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "view/FovYShiftPair.h"

namespace scooter {

// Keeps the build in the part of the screen the bottom panel leaves free: the camera's field
// of view and vertical shift follow the height of the panel's open page.
class ViewportSizeChanger : public engine::Component {
  ENGINE_COMPONENT(ViewportSizeChanger)
 public:
  engine::Ptr<engine::Node> bot;  // the bottom panel's container; its children are the pages
  FovYShiftPair settingsOn;       // a page 660 high or more
  FovYShiftPair settingsOff;      // no page open

  // Called by the layout whenever the bottom panel changes size.
  void ChangeSize();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { ChangeSize(); }
};

}  // namespace scooter
