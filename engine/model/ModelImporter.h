#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// Reads glTF 2.0 models (.glb and .gltf) into model templates: a detached node tree that
// keeps every node's name exactly (attach points are empty named nodes), with MeshFilter and
// MeshRenderer on the nodes that have a mesh and PBR materials with their textures.
//
// glTF is right-handed with its right at -X; the scene here has its right at +X, so X is
// mirrored on import (positions, normals, rotations, triangle winding), which keeps +Z
// forward and +Y up.
// Picture rows are flipped to the GPU's order, so UV v becomes 1 - v.
//
// Materials use "Standard"; a material's extras may name another built-in shader
// ({"shader": "Custom/Deck"}), and KHR_materials_unlit gives "Unlit".
class ModelImporter {
 public:
  struct Result {
    std::unique_ptr<Node> root;  // null on failure
    std::string error;           // on failure: names the file and what is wrong
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<Texture>> textures;
    explicit operator bool() const { return root != nullptr; }
  };
  // Reads a file a .gltf refers to (buffers, pictures) by its relative address.
  using ResourceReader = std::function<bool(const std::string& uri, std::vector<uint8_t>& out)>;

  // The root is named after the file without its extension. External files of a .gltf are
  // read from its folder; addresses leaving that folder are refused.
  static Result Load(const std::string& path);
  // `name` is the file name used for the root and in messages; a ".gltf" name (or bytes that
  // are not a GLB) are read as glTF JSON. Without a reader, external files are refused.
  static Result LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name,
                               ResourceReader reader = {});
};

}  // namespace engine
