#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace scooter {

class CarouselSlider;

// A dot of a carousel: shows the item at its own position among its siblings.
class BtnShowItem : public engine::Component {
  ENGINE_COMPONENT(BtnShowItem)
 public:
  engine::Ptr<CarouselSlider> slider;
  engine::Vector4 normalColor{1, 1, 1, 0.5f};
  engine::Vector4 activeColor{1, 1, 1, 1};

  void OnClick();
  void SetActive(bool active);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
