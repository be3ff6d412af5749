#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

// A shader and the values of its named properties (colours, floats, vectors, textures).
// Shared by every renderer that lists it; MeshRenderer::materials() makes per-renderer copies.
class Material : public Object {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // A material of the named built-in shader ("Standard" when the name is unknown, logged).
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  // A new material with the same shader, values and render state.
  std::shared_ptr<Material> Clone() const;

  std::string name;

  const std::shared_ptr<Shader>& shader() const { return shader_; }

  // Whether the shader reads a property of that name.
  bool HasProperty(std::string_view property) const;

  void SetColor(const std::string& property, const Color& c);
  void SetFloat(const std::string& property, float v);
  void SetTexture(const std::string& property, std::shared_ptr<Texture> t);
  // The value set, else the shader's default, else zero / null.
  Color GetColor(std::string_view property) const;
  float GetFloat(std::string_view property) const;
  Vector4 GetVector(std::string_view property) const;
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // Drawing order and blending; starts as the shader's.
  RenderState state;
  bool isTransparent() const { return state.renderQueue >= 2500; }

  // Values set on this material (numbers as vectors, colours as RGBA), for the renderer.
  const std::map<std::string, Vector4, std::less<>>& vectorValues() const { return vectors_; }
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textureValues() const {
    return textures_;
  }

 private:
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
