/*
 * Stores property values set on a material over the defaults of its shader. Numbers and colours
 * share one map of Vector4, textures have their own, and reads look there before asking the
 * shader. The shader pointer may be null, so each use of it is guarded.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  if (shader_) state = shader_->defaultState();
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  auto s = Shader::Find(shaderName);
  if (!s) {
    Log::Warning("Shader \"" + std::string(shaderName) + "\" not found; using Standard");
    s = Shader::Find("Standard");
  }
  return std::make_shared<Material>(std::move(s));
}

std::shared_ptr<Material> Material::Clone() const {
  // The constructor fills state with the shader's defaults, so the copy of state has to come after
  // it. Textures are copied as pointers: both materials use the same Texture objects.
  auto m = std::make_shared<Material>(shader_);
  m->name = name;
  m->state = state;
  m->vectors_ = vectors_;
  m->textures_ = textures_;
  return m;
}

bool Material::HasProperty(std::string_view property) const {
  return shader_ && shader_->HasProperty(property);
}

void Material::SetColor(const std::string& property, const Color& c) {
  vectors_[property] = c.ToVector4();
}

void Material::SetFloat(const std::string& property, float v) {
  // A float lives in x, which is where GetFloat reads it back.
  vectors_[property] = Vector4(v, 0, 0, 0);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> t) {
  textures_[property] = std::move(t);
}

Vector4 Material::GetVector(std::string_view property) const {
  // A set value wins even when the shader has no such property.
  if (auto it = vectors_.find(property); it != vectors_.end()) return it->second;
  if (shader_)
    if (auto* p = shader_->FindProperty(property); p && p->type != ShaderPropertyType::Texture)
      return p->value;
  return Vector4(0);
}

Color Material::GetColor(std::string_view property) const {
  return Color::FromVector4(GetVector(property));
}

float Material::GetFloat(std::string_view property) const { return GetVector(property).x; }

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  // Textures have no shader default here; an unset one is null.
  if (auto it = textures_.find(property); it != textures_.end()) return it->second;
  return nullptr;
}

}  // namespace engine
