/*
 * Generates simple meshes centred on the origin, with normals and UVs. Each shape adds vertices to
 * a Builder, joins them by index into triangles and ends with Make(), which moves the arrays into
 * a Mesh. Callers of Triangle() pass an outward direction instead of worrying about winding, as
 * the Builder flips a triangle that faces the wrong way.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

struct Builder {
  std::vector<Vector3> pos, normal;
  std::vector<Vector2> uv;
  std::vector<uint32_t> idx;

  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
    pos.push_back(p);
    normal.push_back(n);
    uv.push_back(t);
    return static_cast<uint32_t>(pos.size() - 1);
  }
  // A triangle whose front faces the side `outward` points to.
  void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    // For clockwise fronts in a left-handed frame this product points out of the front. A negative
    // dot product means the triangle faces inwards, and swapping two corners reverses it.
    Vector3 f = glm::cross(pos[b] - pos[a], pos[c] - pos[a]);
    if (glm::dot(f, outward) < 0.0f) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // A face seen from the side its normal points to: u to the right, v up.
  void Face(const Vector3& c, const Vector3& n, const Vector3& u, const Vector3& v) {
    // u and v are half edges, so the corners lie at c plus or minus each. The four vertices are
    // not shared with other faces, which keeps box edges sharp.
    uint32_t bl = Vertex(c - u - v, n, {0, 0}), tl = Vertex(c - u + v, n, {0, 1});
    uint32_t tr = Vertex(c + u + v, n, {1, 1}), br = Vertex(c + u - v, n, {1, 0});
    Triangle(bl, tl, tr, n);
    Triangle(tr, br, bl, n);
  }
  // Empties the Builder by moving its arrays out, so call it once, last.
  std::shared_ptr<Mesh> Make(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->SetVertices(std::move(pos));
    m->SetNormals(std::move(normal));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(idx));
    return m;
  }
};

constexpr float kPi = 3.14159265358979f;

}  // namespace

std::shared_ptr<Mesh> Primitives::Cube(float size) { return Box(Vector3(size)); }

std::shared_ptr<Mesh> Primitives::Box(const Vector3& size) {
  Builder b;
  Vector3 h = size * 0.5f;
  // Half-size axes serve both as face centres and as face edges. Each face picks its own
  // right-hand direction, for example -X for the +Z face, so that textures are not mirrored when
  // seen from outside.
  Vector3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
  b.Face(-Z, {0, 0, -1}, X, Y);
  b.Face(Z, {0, 0, 1}, -X, Y);
  b.Face(X, {1, 0, 0}, Z, Y);
  b.Face(-X, {-1, 0, 0}, -Z, Y);
  b.Face(Y, {0, 1, 0}, X, Z);
  b.Face(-Y, {0, -1, 0}, X, -Z);
  return b.Make("Box");
}

std::shared_ptr<Mesh> Primitives::Quad(float size) {
  Builder b;
  float h = size * 0.5f;
  // Lies flat in the XZ plane facing +Y, with v running along +Z.
  b.Face({0, 0, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
  return b.Make("Quad");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings, theta = v * kPi;
    // Runs to segments inclusive: the last column repeats the first position but has u = 1, so the
    // texture does not wrap backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments, phi = u * 2.0f * kPi;
      // theta runs from 0 at the bottom pole (0, -1, 0) to pi at the top, so v grows upwards.
      Vector3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
      b.Vertex(n * radius, n, {u, v});
    }
  }
  int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // a is on the lower ring and c straight above it. With 12 segments a row has 13 vertices, so
      // r = 1, s = 2 gives a = 15 and c = 28.
      uint32_t a = r * row + s, c = a + row;
      Vector3 out = b.normal[a] + b.normal[a + 1] + b.normal[c] + b.normal[c + 1];
      // At a pole all the vertices of the ring coincide, so one triangle of each cell would have
      // no area and is left out. 12 segments and 8 rings give 2*12*8 - 24 = 168 triangles.
      if (r != 0) b.Triangle(a, c, a + 1, out);
      if (r != rings - 1) b.Triangle(a + 1, c, c + 1, out);
    }
  return b.Make("Sphere");
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  float h = height * 0.5f;
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / segments, phi = u * 2.0f * kPi;
    Vector3 n(std::cos(phi), 0, std::sin(phi));
    // Vertices come in pairs, bottom then top, so column s has its bottom at 2s and its top at 2s
    // + 1.
    b.Vertex(n * radius + Vector3(0, -h, 0), n, {u, 0});
    b.Vertex(n * radius + Vector3(0, h, 0), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = s * 2, c = a + 2;
    Vector3 out = b.normal[a] + b.normal[c];
    b.Triangle(a, a + 1, c + 1, out);
    b.Triangle(c + 1, c, a, out);
  }
  for (int cap = 0; cap < 2; ++cap) {
    Vector3 n(0, cap ? 1.0f : -1.0f, 0);
    // The caps need their own vertices, as their normals point along y while the side's point
    // outwards.
    uint32_t centre = b.Vertex(n * h, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.pos.size());
    for (int s = 0; s <= segments; ++s) {
      float phi = static_cast<float>(s) / segments * 2.0f * kPi;
      Vector3 d(std::cos(phi), 0, std::sin(phi));
      // Maps the unit circle into the UV square: d.x from -1 to 1 becomes u from 0 to 1.
      b.Vertex(d * radius + n * h, n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + s, first + s + 1, n);
  }
  return b.Make("Cylinder");
}

}  // namespace engine
