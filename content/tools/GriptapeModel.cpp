/*
 * Prints a griptape pattern in the product's colours and builds a flat sheet to show it. The base
 * picture is painted first and goes both into the output files and, as a texture, into the scene.
 * Each option then adds a file of its own, named after its SKU. A failed print ends the build with
 * false, so the template is complete only when true is returned.
 */
#include "content/tools/GriptapeModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/tools/TexturePainter.h"

namespace scooter::content {
namespace {

using engine::Vector2;
using engine::Vector3;

// The sheet lying flat: a rounded rectangle in the XZ plane, nose towards +Z.
MeshBuilder Sheet(float length, float width) {
  MeshBuilder mb;
  const float r = 0.03f;
  const int ns = 40, nw = 8;
  mb.Grid(nw, ns, [&](int i, int j) {
    float s = static_cast<float>(j) / ns, w = -1 + 2.0f * static_cast<float>(i) / nw;
    float d = std::min(s, 1 - s) * length;
    // Rounds the corners by narrowing the rows closer than r to either end. With width 0.125 the
    // half width is 0.0325 at the very end (d = 0) and the full 0.0625 from d = 0.03 on.
    float hw =
        d >= r ? width / 2 : width / 2 - r + std::sqrt(std::max(0.0f, r * r - (r - d) * (r - d)));
    MeshBuilder::Vertex v;
    v.position = Vector3(w * hw, 0.0005f, -length / 2 + s * length);
    v.normal = Vector3(0, 1, 0);
    // U follows the real x position, not the grid column, so the rounded corners crop the picture
    // instead of squeezing it.
    v.uv = Vector2((w * hw / width) + 0.5f, s);
    v.uv2 = v.uv;
    return v;
  });
  return mb;
}

}  // namespace

bool GriptapeModel::Build(const std::string& pattern, const ProductLook& look, ModelTemplate& t,
                          std::string* error) {
  t.kind = "griptape";
  // An empty result means the print failed; both callers test for that.
  auto paint = [&](const std::string& colour, const std::string& second) -> std::string {
    TextureImage img(kWidth, kHeight);
    if (!TexturePainter::Griptape(pattern, colour, second, img)) return "";
    return img.ToPng();
  };
  std::string base = paint(look.colour, look.secondColour);
  if (base.empty()) {
    if (error) *error = "cannot print pattern \"" + pattern + "\" in " + look.colour;
    return false;
  }
  t.griptapeTexture = "griptape.png";
  t.files.push_back({t.griptapeTexture, base});
  for (const auto& o : look.options) {
    // An option without a colour of its own reuses the base picture's bytes under its own file
    // name.
    std::string png = o.colour.empty() ? base : paint(o.colour, "");
    if (png.empty()) {
      if (error) *error = "cannot print pattern \"" + pattern + "\" in " + o.colour;
      return false;
    }
    // Lower case: bundles name their assets in lower case.
    std::string name;
    // The cast to unsigned char matters: tolower is undefined for negative char values.
    for (char ch : o.value.sku)
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    name += ".png";
    t.files.push_back({name, png});
    t.griptapeTextures.push_back(name);
  }
  t.options = look.Values();

  GltfScene::Material m;
  m.name = "Griptape";
  // White, because glTF multiplies the texture by this colour.
  m.baseColor = engine::Vector4(1);
  m.roughness = 0.95f;
  m.texture = t.scene.AddTexture("Griptape", base);
  m.shader = "Standard";
  GltfScene::Mesh mesh{"Sheet", {}};
  mesh.primitives.push_back({Sheet(0.56f, 0.125f), t.scene.AddMaterial(m), false, {}});
  t.scene.AddMeshNode("Sheet", mesh);
  return true;
}

}  // namespace scooter::content
