#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace scooter {

// The chosen look of one option chip among its siblings.
class BtnChangeProductOption : public engine::Component {
  ENGINE_COMPONENT(BtnChangeProductOption)
 public:
  engine::Vector4 highlightColor{0.07843138f, 0.7137255f, 0.9411765f, 1};
  engine::Vector4 activeTextColor{0, 0, 0, 1};
  engine::Vector4 inactiveTextColor{0.5f, 0.5f, 0.5f, 1};
  engine::Vector4 inactiveImageColor{1, 1, 1, 1};

  void OnClick();
  void SetActive(bool active);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
