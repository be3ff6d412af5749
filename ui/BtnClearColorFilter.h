#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class UIProductFilter;

// Empties the colour filter and puts every entry of its list back to un-chosen.
class BtnClearColorFilter : public engine::Component {
  ENGINE_COMPONENT(BtnClearColorFilter)
 public:
  engine::Ptr<UIProductFilter> filter;
  engine::Ptr<engine::Node> filterList;  // child 0 is the entry template

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
