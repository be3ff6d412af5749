#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace scooter {

// On every deck model: the material slot whose texture property shows the griptape.
class ChangeGriptape : public engine::Component {
  ENGINE_COMPONENT(ChangeGriptape)
 public:
  engine::Ptr<engine::MeshRenderer> meshRenderer;
  int materialIndex = 0;
  std::string shaderTextureValue = "_GripTape";

  // Shows `texture` as the griptape; an absent texture changes nothing.
  void Change(const std::shared_ptr<engine::Texture>& texture);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
