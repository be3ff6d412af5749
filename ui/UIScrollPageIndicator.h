#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Sprite.h"

namespace scooter {

// One dot under a carousel: the active sprite for the page on show, the inactive one else.
class UIScrollPageIndicator : public engine::Component {
  ENGINE_COMPONENT(UIScrollPageIndicator)
 public:
  engine::Ptr<engine::Image> image;
  std::shared_ptr<engine::Sprite> activeSprite;
  std::shared_ptr<engine::Sprite> inactiveSprite;

  void SetStepActive(bool active);
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
