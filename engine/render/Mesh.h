#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangles with positions, normals and two UV sets. Sub-meshes (index ranges) pair with a
// renderer's material slots. Front faces wind clockwise as seen from the front.
class Mesh : public Object {
 public:
  struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
  };

  Mesh() = default;
  ~Mesh() override;

  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Vector2>& uv2() const { return uv2_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  size_t triangleCount() const { return indices_.size() / 3; }

  // Setting the positions recalculates the bounds. Normals and UV sets must be empty or have
  // one entry per vertex (checked when drawn; a mismatch is replaced by defaults).
  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUV(std::vector<Vector2> uv);
  void SetUV2(std::vector<Vector2> uv);
  // All indices as one sub-mesh.
  void SetTriangles(std::vector<uint32_t> indices);
  // Appends a sub-mesh; its indices follow those already set.
  void AddSubMesh(const std::vector<uint32_t>& indices);
  void Clear();

  // Removes indices that point past the last vertex and triangles left incomplete;
  // returns how many indices were dropped.
  size_t DropInvalidIndices();

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();

  // --- for the renderer: binds the vertex array (uploading first when changed).
  bool Bind();

 private:
  void ReleaseGpu();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  bool dirty_ = true;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int glGeneration_ = 0;
};

}  // namespace engine
