#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace scooter {

// On every griptape template: the griptape's picture.
class GriptapeContainer : public engine::Component {
  ENGINE_COMPONENT(GriptapeContainer)
 public:
  std::shared_ptr<engine::Texture> griptapeTexture;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
