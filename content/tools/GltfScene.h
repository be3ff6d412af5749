#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/tools/MeshBuilder.h"
#include "engine/core/Math.h"

namespace scooter::content {

// A model being generated: named nodes (meshes and empty attach points), meshes of one or
// more primitives (material slots), PBR materials, embedded PNG textures and the material
// variants of the product's SKUs (KHR_materials_variants). Written as one binary glTF.
class GltfScene {
 public:
  struct Material {
    std::string name;
    engine::Vector4 baseColor{1};  // linear RGBA
    float metallic = 0;
    float roughness = 0.5f;
    int texture = -1;  // base colour texture (first UV set)
    bool blend = false;
    bool doubleSided = false;
    std::string shader;  // the engine shader the material asks for, in its extras
  };
  struct Primitive {
    MeshBuilder geometry;
    int material = -1;
    bool secondUv = false;  // write TEXCOORD_1 (the griptape layer of decks)
    // Per variant: the material this slot shows for the variants listed.
    std::vector<std::pair<int, std::vector<int>>> variantMaterials;
  };
  struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
  };
  struct Node {
    std::string name;
    engine::Vector3 translation{0};
    engine::Quaternion rotation{1, 0, 0, 0};
    int mesh = -1;
    int parent = -1;
    std::vector<int> children;
  };
  struct Texture {
    std::string name;
    std::string png;
  };

  std::vector<Material> materials;
  std::vector<Mesh> meshes;
  std::vector<Node> nodes;
  std::vector<Texture> textures;
  std::vector<std::string> variants;

  int AddNode(const std::string& name, int parent = -1,
              const engine::Vector3& translation = engine::Vector3(0));
  // A node showing `mesh`, added to the scene as a new mesh.
  int AddMeshNode(const std::string& name, Mesh mesh, int parent = -1,
                  const engine::Vector3& translation = engine::Vector3(0));
  // The material of that name, added when missing.
  int AddMaterial(const Material& m);
  int FindMaterial(const std::string& name) const;
  int AddTexture(const std::string& name, std::string png);
  int AddVariant(const std::string& name);

  int FindNode(const std::string& name) const;  // first in node order; -1 when none
  std::string PathOf(int node) const;           // "Front/Tyre", from a root
  engine::Vector3 WorldPosition(int node) const;
  engine::Matrix4 WorldMatrix(int node) const;
  // Bounds of a node's mesh in the scene's frame (zero when it has none).
  std::pair<engine::Vector3, engine::Vector3> MeshBounds(int node) const;

  // The binary glTF in glTF's own frame (right at -X: X mirrored); the same scene always gives
  // the same bytes.
  std::string ToGlb() const;
};

}  // namespace scooter::content
