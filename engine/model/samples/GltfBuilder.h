#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace tinygltf {
class Model;
}

namespace engine {

class Mesh;

// Writes small glTF files from meshes given in scene coordinates (converted to glTF's
// right-handed frame the way ModelImporter converts back). For tests and sample content.
class GltfBuilder {
 public:
  GltfBuilder();
  ~GltfBuilder();

  // Colours as authored (sRGB). `shader` goes to the material's extras when not empty.
  int AddMaterial(const std::string& name, const Color& baseColor, float metallic = 0.0f,
                  float roughness = 0.5f, const std::string& shader = "",
                  int baseColorTexture = -1);
  // A PNG or JPEG picture as a texture; returns the texture index.
  int AddTexture(const std::vector<uint8_t>& encodedPicture, const std::string& mimeType);
  // One primitive per sub-mesh, with materials[i] for sub-mesh i (-1: none).
  int AddMesh(const Mesh& mesh, const std::vector<int>& materials);
  // A node under `parent` (-1: a root of the scene).
  int AddNode(const std::string& name, int mesh = -1, const Vector3& position = Vector3(0),
              const Quaternion& rotation = Quaternion(1, 0, 0, 0),
              const Vector3& scale = Vector3(1), int parent = -1);

  tinygltf::Model& model() { return *model_; }
  std::vector<uint8_t> GlbBytes();
  // `path` ending in ".gltf" gets JSON with the buffer in a separate .bin file.
  bool Write(const std::string& path);

 private:
  void DropEmptyBuffer();
  int AddView(const void* data, size_t bytes, int target);
  int AddAccessor(int view, int componentType, int type, size_t count,
                  const std::vector<double>& min = {}, const std::vector<double>& max = {});
  tinygltf::Model* model_;
};

}  // namespace engine
