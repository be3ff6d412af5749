/*
 * Builds triangle meshes by sampling surfaces: a shape supplies a function from grid indices to a
 * vertex, Grid stores the vertices and AddTriangle joins them. Lathe, the tubes, Prism and QuadXZ
 * all end in Grid, and Box goes through Prism. Winding is derived from the vertex normals, so a
 * shape has to get its normals right but need not care about index order. Calls append to the same
 * two vectors, so shapes accumulate in one mesh and earlier indices stay valid.
 */
#include "content/tools/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace scooter::content {
namespace {

using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265358979f;

Vector3 Point(const Matrix4& m, const Vector3& p) { return Vector3(m * glm::vec4(p, 1.0f)); }
// The inverse transpose keeps a normal perpendicular to its surface when the frame scales
// unevenly: scaling x by 2 turns (1, 1, 0) into (0.5, 1, 0) before normalising. The frame must
// therefore be invertible.
Vector3 Direction(const Matrix4& m, const Vector3& d) {
  Vector3 n = glm::mat3(glm::transpose(glm::inverse(m))) * d;
  float len = glm::length(n);
  return len > 0 ? n / len : Vector3(0, 1, 0);
}

// Expects a unit vector. Within about 26 degrees of vertical the helper axis changes from Y to X,
// since a cross product of near-parallel vectors has almost no length to normalise.
Vector3 AnyPerpendicular(const Vector3& t) {
  Vector3 a = std::abs(t.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  return glm::normalize(glm::cross(t, a));
}

}  // namespace

Matrix4 Translate(const Vector3& t) { return glm::translate(Matrix4(1.0f), t); }
Matrix4 RotateX(float degrees) {
  return glm::rotate(Matrix4(1.0f), degrees * engine::kDeg2Rad, Vector3(1, 0, 0));
}
Matrix4 RotateY(float degrees) {
  return glm::rotate(Matrix4(1.0f), degrees * engine::kDeg2Rad, Vector3(0, 1, 0));
}
Matrix4 RotateZ(float degrees) {
  return glm::rotate(Matrix4(1.0f), degrees * engine::kDeg2Rad, Vector3(0, 0, 1));
}
// Turning by -90 degrees about Z takes +Y to +X and +X to -Y, so a lathe height of 0.1 lands at x
// = 0.1.
Matrix4 AlongX() { return RotateZ(-90.0f); }
Matrix4 AlongZ() { return RotateX(90.0f); }

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  const Vector3& pa = vertices[a].position;
  Vector3 n = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
  // Leave out slivers (at a lathe's pole, a tube's end) that cover no area.
  if (glm::length(n) < 1e-12f) return;
  // The summed normals give the side the triangle should face. If the geometric normal points the
  // other way, swapping two corners reverses the winding.
  Vector3 want = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  if (glm::dot(n, want) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

// Vertices are stored row by row, and the normals from `at` may have any length because they are
// normalised here.
void MeshBuilder::Grid(int nu, int nv, const std::function<Vertex(int i, int j)>& at) {
  // Taken before anything is pushed, so the new indices start after the vertices of earlier
  // shapes.
  uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int j = 0; j <= nv; ++j) {
    for (int i = 0; i <= nu; ++i) {
      Vertex v = at(i, j);
      float len = glm::length(v.normal);
      v.normal = len > 0 ? v.normal / len : Vector3(0, 1, 0);
      vertices.push_back(v);
    }
  }
  // With nu = 4 a row holds 5 vertices, so (1, 2) is base + 11.
  auto idx = [&](int i, int j) { return base + static_cast<uint32_t>(j * (nu + 1) + i); };
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) {
      AddTriangle(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
      AddTriangle(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
    }
  }
}

void MeshBuilder::Lathe(const std::vector<ProfilePoint>& input, int segments,
                        const Matrix4& frame) {
  // Repeated points would give zero-length tangents; merge them, keeping a corner.
  std::vector<ProfilePoint> profile;
  for (const ProfilePoint& p : input) {
    if (!profile.empty() && std::abs(p.radius - profile.back().radius) < 1e-7f &&
        std::abs(p.height - profile.back().height) < 1e-7f) {
      profile.back().corner = profile.back().corner || p.corner;
      continue;
    }
    profile.push_back(p);
  }
  if (profile.size() < 2) return;
  // Split into smooth runs at corners; each run gets normals from its own tangents.
  size_t start = 0;
  // Length along the whole profile, not per run, so v continues across corners: (0, 0), (3, 0),
  // (3, 1) gives 0, 3, 4 and hence v = 0, 0.75, 1.
  float total = 0;
  std::vector<float> along(profile.size(), 0);
  for (size_t i = 1; i < profile.size(); ++i) {
    total += std::hypot(profile[i].radius - profile[i - 1].radius,
                        profile[i].height - profile[i - 1].height);
    along[i] = total;
  }
  if (total <= 0) return;
  // Neighbouring runs share their corner point, which is emitted once for each with its own
  // normal. Five points with a corner at index 2 make the runs 0-2 and 2-4. A corner flag on the
  // first or last point changes nothing.
  while (start + 1 < profile.size()) {
    size_t end = start + 1;
    while (end + 1 < profile.size() && !profile[end].corner) ++end;
    int n = static_cast<int>(end - start);
    std::vector<Vector2> normals2;
    for (size_t k = start; k <= end; ++k) {
      // The sum of the directions into and out of the point, using only steps inside this run so
      // that shading does not bleed over a corner. A step straight up, (0, 1), yields the normal
      // (1, 0), away from the axis.
      Vector2 t(0);
      if (k > start) {
        t += glm::normalize(Vector2(profile[k].radius - profile[k - 1].radius,
                                    profile[k].height - profile[k - 1].height));
      }
      if (k < end) {
        t += glm::normalize(Vector2(profile[k + 1].radius - profile[k].radius,
                                    profile[k + 1].height - profile[k].height));
      }
      // Outward is to the right of a counter-clockwise profile.
      normals2.push_back(glm::length(t) > 0 ? glm::normalize(Vector2(t.y, -t.x)) : Vector2(1, 0));
    }
    // The last column repeats the first position with u = 1; sharing one vertex would run the
    // texture backwards across the closing strip. Here j counts within the run, so the profile
    // needs start + j.
    Grid(segments, n, [&](int i, int j) {
      const ProfilePoint& p = profile[start + j];
      float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      Vertex v;
      v.position = Point(frame, Vector3(p.radius * c, p.height, p.radius * s));
      Vector2 n2 = normals2[j];
      v.normal = Direction(frame, Vector3(n2.x * c, n2.y, n2.x * s));
      v.uv =
          Vector2(static_cast<float>(i) / static_cast<float>(segments), along[start + j] / total);
      v.uv2 = v.uv;
      return v;
    });
    start = end;
  }
}

void MeshBuilder::Tube(const std::vector<Vector3>& path, float radius, int segments,
                       const Matrix4& frame, bool caps) {
  Tube(
      path, [radius](float) { return radius; }, segments, frame, caps);
}

// Consecutive path points must differ, because each step is normalised to a direction.
void MeshBuilder::Tube(const std::vector<Vector3>& path, const std::function<float(float)>& radius,
                       int segments, const Matrix4& frame, bool caps) {
  if (path.size() < 2) return;
  size_t n = path.size();
  std::vector<Vector3> tangents(n), normals(n), binormals(n);
  std::vector<float> along(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // An inner point gets the bisector of its two steps, so at a bend the ring lies in the mitre
    // plane.
    Vector3 t(0);
    if (i > 0) t += glm::normalize(path[i] - path[i - 1]);
    if (i + 1 < n) t += glm::normalize(path[i + 1] - path[i]);
    tangents[i] = glm::normalize(t);
    if (i > 0) along[i] = along[i - 1] + glm::length(path[i] - path[i - 1]);
  }
  // Parallel transport keeps the section from twisting along bends.
  normals[0] = AnyPerpendicular(tangents[0]);
  for (size_t i = 1; i < n; ++i) {
    Vector3 b = glm::cross(tangents[i - 1], tangents[i]);
    Vector3 nn = normals[i - 1];
    // Parallel tangents have no usable rotation axis, and the previous normal then carries over
    // unchanged.
    if (glm::length(b) > 1e-6f) {
      b = glm::normalize(b);
      // Rounding can push the dot product just past 1, where acos returns NaN.
      float ang = std::acos(std::clamp(glm::dot(tangents[i - 1], tangents[i]), -1.0f, 1.0f));
      nn = glm::mat3(glm::rotate(Matrix4(1.0f), ang, b)) * nn;
    }
    // Removes any part along the tangent, so small errors do not tilt the rings on a long path.
    normals[i] = glm::normalize(nn - tangents[i] * glm::dot(nn, tangents[i]));
  }
  for (size_t i = 0; i < n; ++i) binormals[i] = glm::cross(tangents[i], normals[i]);
  float total = along.back();

  Grid(segments, static_cast<int>(n - 1), [&](int i, int j) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    Vector3 dir = normals[j] * std::cos(a) + binormals[j] * std::sin(a);
    float t = total > 0 ? along[j] / total : 0;
    Vertex v;
    v.position = Point(frame, path[j] + dir * radius(t));
    v.normal = Direction(frame, dir);
    // Unlike in Lathe, v is the distance in path units, so texture density does not depend on the
    // tube's length; only radius() gets the 0 to 1 value.
    v.uv = Vector2(static_cast<float>(i) / static_cast<float>(segments), along[j]);
    v.uv2 = v.uv;
    return v;
  });
  if (!caps) return;
  for (int end = 0; end < 2; ++end) {
    size_t k = end == 0 ? 0 : n - 1;
    Vector3 out = end == 0 ? -tangents[k] : tangents[k];
    float r = radius(end == 0 ? 0.0f : 1.0f);
    // Row 0 is the rim and row 1 collapses to the centre, so one triangle of each quad has no area
    // and AddTriangle drops it. The rim vertices are separate from the wall's, which keeps the
    // edge sharp.
    Grid(segments, 1, [&](int i, int j) {
      float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
      Vector3 dir = normals[k] * std::cos(a) + binormals[k] * std::sin(a);
      Vertex v;
      v.position = Point(frame, path[k] + dir * (j == 0 ? r : 0.0f));
      v.normal = Direction(frame, out);
      v.uv = Vector2(0.5f) + 0.5f * Vector2(std::cos(a), std::sin(a)) * (j == 0 ? 1.0f : 0.0f);
      v.uv2 = v.uv;
      return v;
    });
  }
}

void MeshBuilder::Prism(const std::vector<Vector2>& outline, float z0, float z1,
                        const Matrix4& frame) {
  size_t n = outline.size();
  if (n < 3) return;
  // The mean of the corners, not of the area: closely spaced corners pull it towards them, and the
  // outline must be star-shaped around this point for the caps to fill it.
  Vector2 centre(0);
  for (const Vector2& p : outline) centre += p;
  centre /= static_cast<float>(n);
  // Side walls, one flat quad per edge.
  for (size_t k = 0; k < n; ++k) {
    Vector2 a = outline[k], b = outline[(k + 1) % n];
    Vector2 d = b - a;
    // A repeated corner, such as a closing point equal to the first, has no direction to take a
    // normal from.
    if (glm::length(d) < 1e-9f) continue;
    Vector3 normal = Direction(frame, Vector3(glm::normalize(Vector2(d.y, -d.x)), 0));
    Grid(1, 1, [&](int i, int j) {
      Vector2 p = i == 0 ? a : b;
      Vertex v;
      v.position = Point(frame, Vector3(p, j == 0 ? z0 : z1));
      v.normal = normal;
      v.uv = Vector2(p.x + p.y, j == 0 ? z0 : z1);
      v.uv2 = v.uv;
      return v;
    });
  }
  // Caps as fans around the centroid.
  for (int end = 0; end < 2; ++end) {
    float z = end == 0 ? z0 : z1;
    // Comparing z0 with z1 makes both caps face outward in either order: from 0 to 2 the first cap
    // faces -z, from 2 to 0 it faces +z.
    Vector3 normal = Direction(frame, Vector3(0, 0, (end == 0) == (z0 < z1) ? -1.0f : 1.0f));
    Grid(static_cast<int>(n), 1, [&](int i, int j) {
      Vector2 p = j == 0 ? outline[static_cast<size_t>(i) % n] : centre;
      Vertex v;
      v.position = Point(frame, Vector3(p, z));
      v.normal = normal;
      v.uv = p;
      v.uv2 = p;
      return v;
    });
  }
}

void MeshBuilder::Box(const Vector3& size, const Matrix4& frame) {
  Vector3 h = size * 0.5f;
  // Counter-clockwise, as Prism's wall normals require. A size of (2, 4, 6) gives corners at ±1,
  // ±2 and z from -3 to 3.
  std::vector<Vector2> outline = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  Prism(outline, -h.z, h.z, frame);
}

void MeshBuilder::QuadXZ(float sizeX, float sizeZ, const Matrix4& frame) {
  Grid(1, 1, [&](int i, int j) {
    Vertex v;
    // z falls as j rises, so v = 0 lies on the +Z edge.
    v.position = Point(frame, Vector3((i - 0.5f) * sizeX, 0, (0.5f - j) * sizeZ));
    v.normal = Direction(frame, Vector3(0, 1, 0));
    v.uv = Vector2(static_cast<float>(i), static_cast<float>(j));
    v.uv2 = v.uv;
    return v;
  });
}

// Indices are shifted past the vertices already here: with 100 present, index 3 becomes 103. Pass
// a different builder, since the vectors grow while the other's are read.
void MeshBuilder::Append(const MeshBuilder& other) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (uint32_t i : other.indices) indices.push_back(base + i);
}

Vector3 MeshBuilder::Min() const {
  if (vertices.empty()) return Vector3(0);
  // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh that
  // lies away from it.
  Vector3 m = vertices[0].position;
  for (const Vertex& v : vertices) m = glm::min(m, v.position);
  return m;
}

Vector3 MeshBuilder::Max() const {
  if (vertices.empty()) return Vector3(0);
  Vector3 m = vertices[0].position;
  for (const Vertex& v : vertices) m = glm::max(m, v.position);
  return m;
}

}  // namespace scooter::content
