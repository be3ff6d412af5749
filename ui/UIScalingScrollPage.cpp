/*
 * Dims and shrinks one image, looked up once in Awake, by the distance its caller passes in.
 */
#include "ui/UIScalingScrollPage.h"

#include "engine/core/Node.h"

namespace scooter {

void UIScalingScrollPage::Awake() {
  for (auto& child : node()->children()) {
    if (auto* img = child->GetComponentInChildren<engine::Image>(true)) {
      image = img;
      return;
    }
  }
}

void UIScalingScrollPage::SetScrollPage(float delta) {
  if (!image) return;
  // At delta 0.5 the grey is 0.8 and the scale 0.9.
  float grey = 1.0f - 0.4f * delta;
  image->color = engine::Vector4(grey, grey, grey, 1);
  float scale = 1.0f - 0.2f * delta;
  image->node()->SetLocalScale(engine::Vector3(scale, scale, scale));
}

}  // namespace scooter
