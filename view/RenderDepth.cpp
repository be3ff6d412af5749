/*
 * Keeps a depth material set as the post effect of the camera on the same node. Shader and
 * material are created on first use; LateUpdate writes the three settings into the material and
 * hands it to the camera, and OnDisable takes it back.
 */
#include "view/RenderDepth.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"

namespace scooter {

namespace {
constexpr const char* kShaderName = "Custom/RenderDepth";
}

void RenderDepth::Fields(engine::FieldVisitor& v) {
  v("depthLevel", depthLevel);
  v("depthFrom", depthFrom);
  v("depthScale", depthScale);
}

std::shared_ptr<engine::Shader> RenderDepth::shader() {
  // A failed lookup leaves the pointer null, so the next call tries again.
  if (!_shader) _shader = engine::Shader::Find(kShaderName);
  return _shader;
}

std::shared_ptr<engine::Material> RenderDepth::material() {
  if (!_material && shader()) {
    _material = std::make_shared<engine::Material>(shader());
    _material->name = "RenderDepth (not saved)";
  }
  return _material;
}

void RenderDepth::Start() {
  started_ = true;
  auto s = shader();
  if (!s || !s->isSupported()) {
    // Disabling the component also runs no further updates that would set the effect.
    SetEnabled(false);
    engine::Log::Info(std::string("Shader ") + (s ? s->name() : kShaderName) + " is not supported");
    return;
  }
  // The camera hands its depth to its post effect, so nothing else is needed for it here.
}

void RenderDepth::OnEnable() {
  // Before Start the shader's support has not been checked, so the first enabling does nothing
  // here. Later ones set the effect at once.
  if (started_) LateUpdate();
}

void RenderDepth::LateUpdate() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera) return;
  auto m = material();
  if (!m) {
    camera->postEffect = nullptr;  // the picture goes through unchanged
    return;
  }
  // Written each frame, so changed fields show without a rebuild.
  m->SetFloat("_DepthLevel", depthLevel);
  m->SetFloat("_DepthFrom", depthFrom);
  m->SetFloat("_DepthScale", depthScale);
  camera->postEffect = m;
}

void RenderDepth::OnDisable() {
  auto* camera = GetComponent<engine::Camera>();
  // The effect is cleared only while it is still this material; one set by other code stays.
  if (camera && _material && camera->postEffect == _material) camera->postEffect = nullptr;
  _material.reset();
}

}  // namespace scooter
