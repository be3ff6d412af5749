#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace scooter::content {

// Procedural geometry in metres: vertices with normals and two UV sets, triangles wound
// counter-clockwise seen from the side the normals point to. Every shape is added through a
// frame (a matrix placing the shape's own axes in the part's frame).
class MeshBuilder {
 public:
  struct Vertex {
    engine::Vector3 position{0};
    engine::Vector3 normal{0, 1, 0};
    engine::Vector2 uv{0};
    engine::Vector2 uv2{0};
  };
  // One point of a lathe profile: distance from the axis and height along it. A corner
  // splits the shading there (a sharp edge); other points are shaded smoothly.
  struct ProfilePoint {
    float radius;
    float height;
    bool corner = false;
  };

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  // A (nu+1) x (nv+1) grid of vertices made by `at(i, j)`, joined into quads. Each triangle is
  // wound to face its vertices' normals; degenerate triangles are left out.
  void Grid(int nu, int nv, const std::function<Vertex(int i, int j)>& at);

  // A surface of revolution about the frame's +Y axis. The profile runs counter-clockwise in
  // the (radius, height) half-plane (outward along the bottom, up the outside, inward along
  // the top), so the surface faces outward. uv: u around, v along the profile.
  void Lathe(const std::vector<ProfilePoint>& profile, int segments, const engine::Matrix4& frame);

  // A closed tube of circular section along a path (smooth frames along it), with flat caps.
  void Tube(const std::vector<engine::Vector3>& path, float radius, int segments,
            const engine::Matrix4& frame, bool caps = true);
  // The same with a section that changes along the path: radius(t), t from 0 to 1.
  void Tube(const std::vector<engine::Vector3>& path, const std::function<float(float)>& radius,
            int segments, const engine::Matrix4& frame, bool caps = true);

  // A straight prism: a 2D outline (counter-clockwise in its x-y plane, star-shaped around
  // its centroid) extruded from z = z0 to z = z1 of the frame, with both caps.
  void Prism(const std::vector<engine::Vector2>& outline, float z0, float z1,
             const engine::Matrix4& frame);

  // An axis-aligned box of the frame, centred on its origin.
  void Box(const engine::Vector3& size, const engine::Matrix4& frame);

  // A flat quad in the frame's x-z plane facing +Y, centred on the origin, uv 0..1.
  void QuadXZ(float sizeX, float sizeZ, const engine::Matrix4& frame);

  void Append(const MeshBuilder& other);
  bool empty() const { return indices.empty(); }
  // Bounds of the vertices (zero when empty).
  engine::Vector3 Min() const;
  engine::Vector3 Max() const;

 private:
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
};

// Matrix helpers for frames.
engine::Matrix4 Translate(const engine::Vector3& t);
engine::Matrix4 RotateX(float degrees);
engine::Matrix4 RotateY(float degrees);
engine::Matrix4 RotateZ(float degrees);
// The frame whose +Y runs along the world X axis (for parts that turn about X).
engine::Matrix4 AlongX();
// The frame whose +Y runs along the world Z axis.
engine::Matrix4 AlongZ();

}  // namespace scooter::content
