#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// The page buttons of a paged scroll view: the button of the page on show is grey, the
// others black.
class ScrollButtons : public engine::Component {
  ENGINE_COMPONENT(ScrollButtons)
 public:
  engine::Ptr<engine::Node> scrollContent;
  std::vector<engine::Ptr<engine::Node>> scrollItems;

  void UpdateState(int activeItemIdex);
  void ChangePos(engine::Node* activeItem);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
