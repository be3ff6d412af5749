#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class UIProductFilter;

// Empties one of a category's filters and puts every entry of its list back to un-chosen.
class BtnClearFilter : public engine::Component {
 public:
  engine::Ptr<UIProductFilter> filter;
  engine::Ptr<engine::Node> filterList;  // child 0 is the entry template

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  virtual void Clear(UIProductFilter& f) = 0;
  virtual void ResetEntry(engine::Node& entry) = 0;
};

}  // namespace scooter
