#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/Image.h"

namespace scooter {

// A carousel page: dimmer and smaller the further it is from the middle.
class UIScalingScrollPage : public engine::Component {
  ENGINE_COMPONENT(UIScalingScrollPage)
 public:
  engine::Ptr<engine::Image> image;  // the first image among its descendants

  // `delta` 0 (in the middle) to 1 (a page or more away).
  void SetScrollPage(float delta);

 protected:
  void Awake() override;
};

}  // namespace scooter
