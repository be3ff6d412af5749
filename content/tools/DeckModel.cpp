#include "content/tools/DeckModel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/tools/ScooterGeometry.h"
#include "content/tools/TexturePainter.h"

namespace scooter::content {
namespace {

using engine::Vector2;
using engine::Vector3;
using G = ScooterGeometry;
using Vertex = MeshBuilder::Vertex;

constexpr float kPi = 3.14159265358979f;

struct Platform {
  float length, width;
  float tailRadius = 0.035f, noseRadius = 0.03f;
  float tailKick = 0.018f, tailKickLength = 0.09f;
  float noseKick = 0.010f, noseKickLength = 0.07f;
  float concave = 0.0025f;

  float Z(float s) const { return -length / 2 + s * length; }
  float HalfWidth(float s) const {
    auto corner = [&](float d, float r) {
      if (d >= r) return width / 2;
      return width / 2 - r + std::sqrt(std::max(0.0f, r * r - (r - d) * (r - d)));
    };
    return std::min(corner(s * length, tailRadius), corner((1 - s) * length, noseRadius));
  }
  float Kick(float s) const {
    float dt = s * length, dn = (1 - s) * length;
    float k = 0;
    if (dt < tailKickLength) k += tailKick * std::pow((tailKickLength - dt) / tailKickLength, 2.0f);
    if (dn < noseKickLength) k += noseKick * std::pow((noseKickLength - dn) / noseKickLength, 2.0f);
    return k;
  }
  Vector3 Top(float s, float w) const {
    // The concave follows the distance from the middle, so rounded ends stay smooth.
    float x = w * HalfWidth(s), f = x / (width / 2);
    return Vector3(x, G::kDeckTop + Kick(s) - concave * (1 - f * f), Z(s));
  }
  Vector3 Bottom(float s, float w) const {
    return Vector3(w * HalfWidth(s), G::kDeckBottom + Kick(s), Z(s));
  }
  // Samples along the length, dense in the rounded corners and the kicks.
  std::vector<float> Samples() const {
    std::set<float> s;
    for (int i = 0; i <= 8; ++i) {
      float d = 1 - std::cos(static_cast<float>(i) / 8 * kPi / 2);
      s.insert(d * tailRadius / length);
      s.insert(1 - d * noseRadius / length);
    }
    for (float d = 0.01f; d < length; d += 0.02f) s.insert(d / length);
    std::vector<float> out;
    for (float v : s) {
      if (out.empty() || v - out.back() > 1e-4f) out.push_back(std::clamp(v, 0.0f, 1.0f));
    }
    return out;
  }
};

// Normal of a parametric surface by central differences, turned towards `side`.
template <class F>
Vector3 SurfaceNormal(F&& f, float s, float w, const Vector3& side) {
  const float e = 1e-3f;
  Vector3 ds = f(std::min(1.0f, s + e), w) - f(std::max(0.0f, s - e), w);
  Vector3 dw = f(s, std::min(1.0f, w + e)) - f(s, std::max(-1.0f, w - e));
  Vector3 n = glm::cross(ds, dw);
  if (glm::length(n) < 1e-12f) return side;
  n = glm::normalize(n);
  return glm::dot(n, side) < 0 ? -n : n;
}

// A strip bent around the X axis: an arc of `radius` about `centre` from angle a0 to a1
// (radians from +Z towards +Y), `halfWidth` across X and `thickness` through.
void BentStrip(MeshBuilder& mb, const Vector3& centre, float radius, float a0, float a1,
               float halfWidth, float thickness) {
  const int n = 24;
  auto at = [&](float a, float r, float x) {
    return centre + Vector3(x, r * std::sin(a), r * std::cos(a));
  };
  float ri = radius - thickness / 2, ro = radius + thickness / 2;
  for (int face = 0; face < 2; ++face) {
    float r = face == 0 ? ro : ri;
    mb.Grid(n, 1, [&](int i, int j) {
      float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
      Vertex v;
      v.position = at(a, r, j == 0 ? -halfWidth : halfWidth);
      Vector3 radial(0, std::sin(a), std::cos(a));
      v.normal = face == 0 ? radial : -radial;
      v.uv = Vector2(static_cast<float>(i) / n, static_cast<float>(j));
      return v;
    });
  }
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -halfWidth : halfWidth;
    mb.Grid(n, 1, [&](int i, int j) {
      float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
      Vertex v;
      v.position = at(a, j == 0 ? ri : ro, x);
      v.normal = Vector3(side == 0 ? -1.0f : 1.0f, 0, 0);
      return v;
    });
  }
  for (float a : {a0, a1}) {
    Vector3 tangent(0, std::cos(a), -std::sin(a));
    Vector3 out = a == a0 ? -tangent : tangent;
    mb.Grid(1, 1, [&](int i, int j) {
      Vertex v;
      v.position = at(a, j == 0 ? ri : ro, i == 0 ? -halfWidth : halfWidth);
      v.normal = out;
      return v;
    });
  }
}

// The neck: a rounded box section swept along a curve in the YZ plane.
void Neck(MeshBuilder& mb, const std::vector<Vector3>& path, float width0, float width1,
          float height0, float height1) {
  const int around = 24;
  const float p = 4.0f;  // a rounded box rather than an ellipse
  size_t n = path.size();
  mb.Grid(around, static_cast<int>(n - 1), [&](int i, int j) {
    size_t k = static_cast<size_t>(j);
    Vector3 t = glm::normalize(path[std::min(n - 1, k + 1)] - path[k > 0 ? k - 1 : 0]);
    Vector3 x(1, 0, 0);
    Vector3 up = glm::normalize(glm::cross(t, x));
    float f = static_cast<float>(j) / static_cast<float>(n - 1);
    float hw = (width0 + (width1 - width0) * f) / 2, hh = (height0 + (height1 - height0) * f) / 2;
    // A superellipse-like rounded rectangle, its normal from the same parameter.
    float a = 2 * kPi * static_cast<float>(i) / around;
    float c = std::cos(a), s = std::sin(a);
    auto sgnpow = [](float v, float e) { return std::copysign(std::pow(std::abs(v), e), v); };
    float px = hw * sgnpow(c, 2 / p), py = hh * sgnpow(s, 2 / p);
    float nx = sgnpow(c, 2 - 2 / p) / hw, ny = sgnpow(s, 2 - 2 / p) / hh;
    Vertex v;
    v.position = path[k] + x * px + up * py;
    v.normal = x * nx + up * ny;
    v.uv = Vector2(v.position.x, v.position.z) * 4.0f;
    return v;
  });
}

}  // namespace

ModelTemplate DeckModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "deck";
  GltfScene& scene = t.scene;
  Platform plat{params.length, params.width};
  const float lean = 90 - params.headAngle;
  const float sl = std::sin(G::Radians(lean)), cl = std::cos(G::Radians(lean));
  const Vector3 forkPoint(0, G::ForkPointHeight(lean), params.length / 2 + G::kForkPointBeforeDeck);
  const Vector3 axis(0, cl, -sl);  // up the head tube
  const Vector3 headsetPoint = forkPoint + axis * G::kHeadTubeLength;
  const Vector3 rearAxle(0, G::kAxleHeight, -params.length / 2 - G::kRearAxleBehindDeck);

  std::vector<float> ss = plat.Samples();
  const int ns = static_cast<int>(ss.size()) - 1;
  const int nw = 12;
  auto wAt = [&](int j) { return -1.0f + 2.0f * static_cast<float>(j) / nw; };

  // The body: underside, walls, neck, head tube and dropouts, all in the deck's colour.
  MeshBuilder body;
  auto bottom = [&](float s, float w) { return plat.Bottom(s, w); };
  body.Grid(nw, ns, [&](int i, int j) {
    float s = ss[static_cast<size_t>(j)], w = wAt(i);
    Vertex v;
    v.position = bottom(s, w);
    v.normal = SurfaceNormal(bottom, s, w, Vector3(0, -1, 0));
    v.uv = Vector2(v.position.x, v.position.z) * 4.0f;
    return v;
  });
  // Walls around the outline: right side tail to nose, nose edge, left side, tail edge.
  std::vector<Vector2> perimeter;  // (s, w)
  for (int j = 0; j <= ns; ++j) perimeter.push_back({ss[static_cast<size_t>(j)], 1});
  for (int i = nw - 1; i >= 0; --i) perimeter.push_back({1, wAt(i)});
  for (int j = ns - 1; j >= 0; --j) perimeter.push_back({ss[static_cast<size_t>(j)], -1});
  for (int i = 1; i <= nw; ++i) perimeter.push_back({0, wAt(i)});
  const int np = static_cast<int>(perimeter.size()) - 1;
  body.Grid(np, 1, [&](int i, int j) {
    Vector2 sw = perimeter[static_cast<size_t>(i)];
    Vector2 prev = perimeter[static_cast<size_t>(std::max(0, i - 1))];
    Vector2 next = perimeter[static_cast<size_t>(std::min(np, i + 1))];
    // The walls reach the griptape surface so no seam opens between them.
    Vector3 pos = j == 0 ? plat.Bottom(sw.x, sw.y) : plat.Top(sw.x, sw.y) + Vector3(0, 0.0006f, 0);
    Vector3 tan = plat.Bottom(next.x, next.y) - plat.Bottom(prev.x, prev.y);
    Vector3 n = glm::normalize(Vector3(tan.z, 0, -tan.x));
    Vector3 outward(pos.x, 0, pos.z);
    if (glm::dot(n, outward) < 0) n = -n;
    Vertex v;
    v.position = pos;
    v.normal = n;
    v.uv = Vector2(pos.x + pos.z, pos.y) * 4.0f;
    return v;
  });

  // Neck from inside the platform's nose up to the back of the head tube.
  auto axisAt = [&](float y) { return forkPoint + axis * ((y - forkPoint.y) / cl); };
  Vector3 n0(0, 0.058f, params.length / 2 - 0.07f);
  Vector3 n1(0, 0.060f, params.length / 2 + 0.004f);
  Vector3 n3 = axisAt(forkPoint.y + 0.05f) + Vector3(0, 0, -0.006f);
  Vector3 n2 = n3 - axis * 0.045f + Vector3(0, 0, -0.012f);
  std::vector<Vector3> neckPath;
  for (int i = 0; i <= 16; ++i) {
    float u = static_cast<float>(i) / 16, iu = 1 - u;
    neckPath.push_back(iu * iu * iu * n0 + 3 * iu * iu * u * n1 + 3 * iu * u * u * n2 +
                       u * u * u * n3);
  }
  Neck(body, neckPath, 0.05f, 0.042f, 0.03f, 0.036f);

  // Head tube: a hollow tube with chamfered ends along the leaning axis.
  const float ro = G::kHeadTubeRadius, ri = 0.0175f, h = G::kHeadTubeLength;
  engine::Matrix4 headFrame = Translate(forkPoint) * RotateX(-lean);
  body.Lathe({{ri, 0, true},
              {ro - 0.002f, 0, true},
              {ro, 0.002f, true},
              {ro, h - 0.002f, true},
              {ro - 0.002f, h, true},
              {ri, h, true},
              {ri, 0, true}},
             40, headFrame);

  // Dropouts: two plates either side of the rear wheel, round about the axle.
  std::vector<Vector2> plate;
  const float rd = 0.017f, zt = -params.length / 2 + 0.03f;
  plate.push_back({rearAxle.z, rearAxle.y - rd});
  plate.push_back({zt, G::kDeckBottom + 0.002f});
  plate.push_back({zt, G::kDeckTop - 0.004f});
  plate.push_back({rearAxle.z, rearAxle.y + rd});
  for (int i = 1; i < 12; ++i) {
    float a = kPi / 2 + kPi * static_cast<float>(i) / 12;
    plate.push_back({rearAxle.z + rd * std::cos(a), rearAxle.y + rd * std::sin(a)});
  }
  for (float x : {0.017f, -0.023f}) body.Prism(plate, x, x + 0.006f, RotateY(-90));

  GltfScene::Mesh bodyMesh{"Body", {}};
  bodyMesh.primitives.push_back({body, -1, false, {}});
  auto perOption = look.Bind(scene, bodyMesh.primitives[0], "Deck", Palette::Surface::Metal);
  scene.AddMeshNode("Body", bodyMesh);

  // The top the griptape covers: its own mesh so the griptape layer lands on it only.
  MeshBuilder top;
  auto topF = [&](float s, float w) { return plat.Top(s, w) + Vector3(0, 0.0006f, 0); };
  top.Grid(nw, ns, [&](int i, int j) {
    float s = ss[static_cast<size_t>(j)], w = wAt(i);
    Vertex v;
    v.position = topF(s, w);
    v.normal = SurfaceNormal(topF, s, w, Vector3(0, 1, 0));
    v.uv = Vector2(v.position.x, v.position.z) * 4.0f;
    v.uv2 = Vector2((w + 1) / 2, s);  // the griptape picture: across, tail to nose
    return v;
  });
  GltfScene::Material grip;
  grip.name = "Griptape";
  grip.baseColor = engine::Vector4(1);
  grip.roughness = 0.95f;
  grip.texture = scene.AddTexture("Grit", TexturePainter::Grit(256).ToPng());
  grip.shader = "Custom/Deck";
  GltfScene::Mesh topMesh{"Top", {}};
  topMesh.primitives.push_back({top, scene.AddMaterial(grip), true, {}});
  scene.AddMeshNode("Top", topMesh);

  // Hardware: the fender brake (a strip bolted on the tail, bent down over the rear wheel,
  // clearing a 125 mm wheel) and the axle bolt.
  MeshBuilder brake;
  const float rb = 0.0685f, bendAt = G::Radians(72), halfWidth = 0.019f, thick = 0.003f;
  BentStrip(brake, rearAxle, rb, bendAt, G::Radians(152), halfWidth, thick);
  Vector3 bend = rearAxle + Vector3(0, rb * std::sin(bendAt), rb * std::cos(bendAt));
  float sMount = 0.03f / params.length;
  Vector3 mount = plat.Top(sMount, 0) + Vector3(0, 0.0006f + thick / 2, 0);
  Vector3 run = mount - bend;
  float runAngle = std::atan2(run.y, run.z) * 180 / kPi;
  brake.Box({halfWidth * 2, thick, glm::length(run) + 0.004f},
            Translate((mount + bend) * 0.5f) * RotateX(-runAngle));
  MeshBuilder bolt;
  bolt.Tube({rearAxle + Vector3(-0.027f, 0, 0), rearAxle + Vector3(0.027f, 0, 0)}, 0.005f, 16,
            engine::Matrix4(1.0f));
  for (float x : {-0.027f, 0.023f}) {
    bolt.Lathe({{0, 0, true}, {0.0075f, 0, true}, {0.0075f, 0.004f, true}, {0, 0.004f, true}}, 6,
               Translate(rearAxle + Vector3(x, 0, 0)) * AlongX());
  }
  GltfScene::Mesh hardware{"Hardware", {}};
  hardware.primitives.push_back({brake, ProductLook::Hardware(scene, "Brake"), false, {}});
  hardware.primitives.push_back({bolt, ProductLook::Hardware(scene, "Steel"), false, {}});
  scene.AddMeshNode("Hardware", hardware);

  scene.AddNode("_ForkPoint", -1, forkPoint);
  scene.AddNode("_HeadsetPoint", -1, headsetPoint);
  scene.AddNode("_RearWheel", -1, rearAxle);

  t.options = look.Values();
  if (!look.options.empty()) {
    ModelTemplate::ColourChange change;
    look.AddTo(change, "Body", 0, perOption);
    t.colourChanges.push_back(change);
  }
  t.griptapeSlot = std::make_pair(std::string("Top"), 0);
  return t;
}

}  // namespace scooter::content
