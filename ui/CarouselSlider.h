#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Shows one item of a row at a time; child k of `btnPanel` is the button of child k of
// `itemsPanel`.
class CarouselSlider : public engine::Component {
  ENGINE_COMPONENT(CarouselSlider)
 public:
  engine::Ptr<engine::Node> btnPanel;
  engine::Ptr<engine::Node> itemsPanel;
  int curActiveItem = 0;

  void ShowItem(int itemIndex);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
