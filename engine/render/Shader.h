#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class ShaderPropertyType { Color, Float, Vector, Texture };
enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Off, Back, Front };

// A property a shader reads from its material, with the value used when the material has
// none. Texture defaults name a built-in texture: "white", "black", "clear" or "grey".
struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value{0, 0, 0, 0};
  std::string defaultTexture = "white";
};

// How a shader draws by default; a material may change it.
struct RenderState {
  int renderQueue = 2000;  // below 2500 opaque, drawn first; from 2500 transparent
  BlendMode blend = BlendMode::Opaque;
  bool zWrite = true;
  bool zTest = true;
  CullMode cull = CullMode::Back;
};

// A named GPU program and the properties it reads. The engine's shaders are built in:
// "Standard" (lit parts), "Custom/Deck" (lit with the "_GripTape" layer on the second UV
// set), "Unlit", "Unlit/Transparent", "Custom/BlobShadow", "Custom/Occlusion", "UI/Default",
// "Custom/RenderDepth" and the internal "Hidden/Blit" and "Hidden/Present".
class Shader : public Object {
 public:
  struct Desc {
    std::string name;
    std::string vertexFile;
    std::string fragmentFile;
    std::vector<std::string> defines;
    std::vector<ShaderProperty> properties;
    RenderState state;
  };

  explicit Shader(Desc desc);
  ~Shader() override;

  // A built-in shader by name; null when there is none.
  static std::shared_ptr<Shader> Find(std::string_view name);

  const std::string& name() const { return desc_.name; }
  const std::vector<ShaderProperty>& properties() const { return desc_.properties; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }
  const RenderState& defaultState() const { return desc_.state; }

  // Compiles on first use (needs a GL context); false when compiling failed (logged once).
  bool isSupported();

  // --- for the renderer
  unsigned Program();  // 0 when not compiled
  int UniformLocation(const std::string& uniform);

 private:
  bool Compile();

  Desc desc_;
  unsigned program_ = 0;
  int glGeneration_ = 0;
  bool tried_ = false;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace engine
