/*
 * Holds triangle data on the CPU and copies it to OpenGL buffers when needed. Setters only change
 * the vectors and mark the mesh dirty; the next Bind() does the upload, so editing needs no GL
 * context. Sub-meshes are ranges in one shared index list. The buffer names belong to one GL
 * context generation, and both Bind() and ReleaseGpu() check it before using them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/GL.h"

namespace engine {

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::ReleaseGpu() {
  // Names from an earlier context may now belong to other objects, so they are deleted only in the
  // generation that made them. Otherwise they are just forgotten.
  if ((vao_ || vbo_ || ibo_) && gl::ContextAlive() && glGeneration_ == gl::Generation()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  dirty_ = true;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  dirty_ = true;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  dirty_ = true;
}

void Mesh::SetUV2(std::vector<Vector2> uv) {
  uv2_ = std::move(uv);
  dirty_ = true;
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
  indices_ = std::move(indices);
  // Replaces every earlier sub-mesh, so call this before AddSubMesh, not after.
  subMeshes_ = {{0, static_cast<uint32_t>(indices_.size())}};
  dirty_ = true;
}

void Mesh::AddSubMesh(const std::vector<uint32_t>& indices) {
  // The start must be taken before the insert below, while the size of indices_ is still the
  // offset of the new range.
  subMeshes_.push_back(
      {static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(indices.size())});
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  dirty_ = true;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  indices_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  dirty_ = true;
}

// Rebuilds the index list one sub-mesh at a time, keeping whole triangles whose three indices are
// valid. With 3 vertices, {0,1,2, 0,1,7} keeps 3 and drops 3, then {2,1,0, 1} keeps 3 and drops
// the stray 1, so the result is 4 and the second range now starts at 3.
size_t Mesh::DropInvalidIndices() {
  size_t dropped = 0;
  std::vector<uint32_t> kept;
  std::vector<SubMesh> subs;
  uint32_t n = static_cast<uint32_t>(vertices_.size());
  for (auto& s : subMeshes_) {
    // A sub-mesh that loses all its triangles stays as an empty range, so later ones keep their
    // place against the material slots.
    SubMesh out{static_cast<uint32_t>(kept.size()), 0};
    uint32_t end = std::min<uint32_t>(s.indexStart + s.indexCount, indices_.size());
    for (uint32_t i = s.indexStart; i + 3 <= end; i += 3) {
      uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
      if (a < n && b < n && c < n) {
        kept.insert(kept.end(), {a, b, c});
        out.indexCount += 3;
      } else {
        dropped += 3;
      }
    }
    // The loop stops before a tail of one or two indices, so these are counted here.
    if (end > s.indexStart) dropped += (end - s.indexStart) % 3;
    subs.push_back(out);
  }
  indices_ = std::move(kept);
  subMeshes_ = std::move(subs);
  dirty_ = true;
  return dropped;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (auto& v : vertices_) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  // The cross product's length is twice the triangle's area, so summing the raw products weights
  // each face by its size.
  std::vector<Vector3> n(vertices_.size(), Vector3(0));
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
    // With clockwise fronts in a left-handed frame, (b - a) x (c - a) points out of the front.
    Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  // Vertices no triangle uses keep the normal they had.
  for (size_t i = 0; i < n.size(); ++i) {
    // Guards normalize() against a zero-length sum, which would give NaN.
    if (glm::length(n[i]) > 1e-20f)
      n[i] = glm::normalize(n[i]);
    else
      n[i] = i < normals_.size() ? normals_[i] : Vector3(0, 1, 0);
  }
  SetNormals(std::move(n));
}

namespace {
struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float uv2[2];
};
}  // namespace

bool Mesh::Bind() {
  if (!gl::ContextAlive()) return false;
  // A new context has none of the old objects. The names are dropped without deleting and
  // everything is uploaded again.
  if (glGeneration_ != gl::Generation()) {
    vao_ = vbo_ = ibo_ = 0;
    glGeneration_ = gl::Generation();
    dirty_ = true;
  }
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    dirty_ = true;
  }
  // Must come before the upload: the vertex array records the index buffer binding and the
  // attribute layout set below.
  glBindVertexArray(vao_);
  if (dirty_) {
    size_t n = vertices_.size();
    // An array whose length differs from the vertex count is ignored: normals become +Y, uv
    // becomes zero and uv2 repeats uv.
    bool hasN = normals_.size() == n, hasUV = uv_.size() == n, hasUV2 = uv2_.size() == n;
    std::vector<Vertex> data(n);
    for (size_t i = 0; i < n; ++i) {
      Vertex& v = data[i];
      Vector3 p = vertices_[i], nn = hasN ? normals_[i] : Vector3(0, 1, 0);
      Vector2 t = hasUV ? uv_[i] : Vector2(0), t2 = hasUV2 ? uv2_[i] : t;
      v = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {t.x, t.y}, {t2.x, t2.y}};
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(Vertex), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices_.size() * sizeof(uint32_t), indices_.data(),
                 GL_STATIC_DRAW);
    auto attrib = [](GLuint loc, int size, size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offset));
    };
    // The locations 0 to 3 have to match the inputs of the vertex shaders.
    attrib(0, 3, offsetof(Vertex, pos));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 2, offsetof(Vertex, uv2));
    dirty_ = false;
  }
  return true;
}

}  // namespace engine
