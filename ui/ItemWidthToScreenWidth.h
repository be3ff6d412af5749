#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/RectTransform.h"

namespace scooter {

// A page of a paged view as wide as the screen, standing at its place in the row.
class ItemWidthToScreenWidth : public engine::Component {
  ENGINE_COMPONENT(ItemWidthToScreenWidth)
 public:
  engine::Ptr<engine::RectTransform> canvas;
  float scale = 1;
  engine::Vector2 screenSize{0, 0};

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace scooter
