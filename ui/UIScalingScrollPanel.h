#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"
#include "ui/UIScalingScrollPage.h"
#include "ui/UIScrollPageIndicator.h"

namespace scooter {

// A carousel whose pages shrink and dim away from the middle, with a dot per page.
class UIScalingScrollPanel : public engine::Component {
  ENGINE_COMPONENT(UIScalingScrollPanel)
 public:
  std::vector<engine::Ptr<UIScalingScrollPage>> pages;
  std::vector<engine::Ptr<UIScrollPageIndicator>> pageIndicators;
  int lastActivePage = -1;

  // The scroll view's normalised position.
  void ValueChange(engine::Vector2 val);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
