#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace scooter {

// A full-screen effect on the camera of its node: the scene's depth drawn in grey through
// "Custom/RenderDepth".
class RenderDepth : public engine::Component {
  ENGINE_COMPONENT(RenderDepth)
 public:
  float depthLevel = 0.5f;
  float depthFrom = 0.5f;
  float depthScale = 1.0f;

  std::shared_ptr<engine::Shader> shader();
  std::shared_ptr<engine::Material> material();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Shader> _shader;
  std::shared_ptr<engine::Material> _material;
  bool started_ = false;
};

}  // namespace scooter
