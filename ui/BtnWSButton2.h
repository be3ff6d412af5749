#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class ScrollSnapSimple;

// A page button of a paged view: a tap turns the view to its page.
class BtnWSButton2 : public engine::Component {
  ENGINE_COMPONENT(BtnWSButton2)
 public:
  engine::Ptr<engine::Node> scrollItem;
  engine::Ptr<ScrollSnapSimple> scrollSnap;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
