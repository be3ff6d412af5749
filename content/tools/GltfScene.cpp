/*
 * Holds a scene as flat lists of nodes, meshes, materials, textures and variants that refer to
 * each other by index, and writes it out as one binary glTF file. Model builders append to the
 * lists and keep the indices they get back; the export copies each list in order, so the same
 * indices hold in the file. Entries must therefore not be removed or reordered once something
 * refers to them. Geometry stays in the scene's own axes until export, where X is mirrored for
 * positions, normals, translations and rotations alike.
 */
#include "content/tools/GltfScene.h"

#include <tiny_gltf.h>
#include <cstring>
#include <sstream>

namespace scooter::content {
namespace {

using engine::Vector3;

// Collects the binary data of the file in a single buffer. Both methods return the index of what
// they added, so an accessor can be made directly from a new view.
struct Writer {
  tinygltf::Model model;

  // Needs buffers[0] to exist already. Padding comes before the offset is taken: after a 10-byte
  // view the next one starts at 12, as float and 32-bit index data must be aligned to 4. A target
  // of 0 marks data that is neither vertices nor indices, such as images.
  int View(const void* data, size_t bytes, int target) {
    auto& buf = model.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = bytes;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buf.insert(buf.end(), p, p + bytes);
    model.bufferViews.push_back(v);
    return static_cast<int>(model.bufferViews.size() - 1);
  }

  // The bounds may stay empty except for POSITION, where glTF requires them.
  int Accessor(int view, int componentType, size_t count, int type, std::vector<double> mn = {},
               std::vector<double> mx = {}) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.count = count;
    a.type = type;
    a.minValues = std::move(mn);
    a.maxValues = std::move(mx);
    model.accessors.push_back(a);
    return static_cast<int>(model.accessors.size() - 1);
  }
};

}  // namespace

// A negative parent makes a root. Otherwise the parent must have been added before, since its
// child list is updated here to match the new node's parent link.
int GltfScene::AddNode(const std::string& name, int parent, const Vector3& translation) {
  Node n;
  n.name = name;
  n.translation = translation;
  n.parent = parent;
  nodes.push_back(n);
  int index = static_cast<int>(nodes.size() - 1);
  if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(index);
  return index;
}

// Each call stores a new mesh, even under a name already used; unlike materials, meshes are not
// shared by name.
int GltfScene::AddMeshNode(const std::string& name, Mesh mesh, int parent,
                           const Vector3& translation) {
  meshes.push_back(std::move(mesh));
  int n = AddNode(name, parent, translation);
  nodes[static_cast<size_t>(n)].mesh = static_cast<int>(meshes.size() - 1);
  return n;
}

// The name is the key: if it is taken, the existing index comes back and the new settings are
// ignored. Materials that differ need different names.
int GltfScene::AddMaterial(const Material& m) {
  int existing = FindMaterial(m.name);
  if (existing >= 0) return existing;
  materials.push_back(m);
  return static_cast<int>(materials.size() - 1);
}

int GltfScene::FindMaterial(const std::string& name) const {
  for (size_t i = 0; i < materials.size(); ++i) {
    if (materials[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// As with materials, the first picture under a name stays and a later one is dropped.
int GltfScene::AddTexture(const std::string& name, std::string png) {
  for (size_t i = 0; i < textures.size(); ++i) {
    if (textures[i].name == name) return static_cast<int>(i);
  }
  textures.push_back({name, std::move(png)});
  return static_cast<int>(textures.size() - 1);
}

// The returned index is what a primitive's variantMaterials lists refer to.
int GltfScene::AddVariant(const std::string& name) {
  for (size_t i = 0; i < variants.size(); ++i) {
    if (variants[i] == name) return static_cast<int>(i);
  }
  variants.push_back(name);
  return static_cast<int>(variants.size() - 1);
}

// Names may repeat; the first node added wins.
int GltfScene::FindNode(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Walks up from the node and puts each parent's name in front, so "Top" under "Deck" gives
// "Deck/Top". A negative index gives an empty path.
std::string GltfScene::PathOf(int node) const {
  std::string path;
  for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
    path = nodes[static_cast<size_t>(n)].name + (path.empty() ? "" : "/" + path);
  }
  return path;
}

engine::Matrix4 GltfScene::WorldMatrix(int node) const {
  engine::Matrix4 m(1.0f);
  for (int n = node; n >= 0; n = nodes[static_cast<size_t>(n)].parent) {
    const Node& nd = nodes[static_cast<size_t>(n)];
    // Each parent is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    m = engine::math::TRS(nd.translation, nd.rotation, Vector3(1)) * m;
  }
  return m;
}

Vector3 GltfScene::WorldPosition(int node) const {
  return Vector3(WorldMatrix(node) * glm::vec4(0, 0, 0, 1));
}

// Transforms every vertex rather than the corners of a local box, so the bounds stay tight on a
// rotated node. A node without a mesh or vertices gives two zero points.
std::pair<Vector3, Vector3> GltfScene::MeshBounds(int node) const {
  const Node& n = nodes[static_cast<size_t>(node)];
  if (n.mesh < 0) return {Vector3(0), Vector3(0)};
  engine::Matrix4 m = WorldMatrix(node);
  bool first = true;
  Vector3 lo(0), hi(0);
  for (const Primitive& p : meshes[static_cast<size_t>(n.mesh)].primitives) {
    for (const auto& v : p.geometry.vertices) {
      Vector3 w = Vector3(m * glm::vec4(v.position, 1));
      // The first vertex replaces the starting zeros; otherwise the origin would count as part of
      // the mesh.
      lo = first ? w : glm::min(lo, w);
      hi = first ? w : glm::max(hi, w);
      first = false;
    }
  }
  return {lo, hi};
}

std::string GltfScene::ToGlb() const {
  Writer w;
  tinygltf::Model& model = w.model;
  model.asset.version = "2.0";
  model.asset.generator = "scooter model-gen";
  model.buffers.resize(1);

  tinygltf::Sampler sampler;
  sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
  sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
  sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
  // One sampler serves all textures, hence the fixed index 0 below.
  if (!textures.empty()) model.samplers.push_back(sampler);
  for (const Texture& t : textures) {
    tinygltf::Image img;
    img.name = t.name;
    img.mimeType = "image/png";
    img.bufferView = w.View(t.png.data(), t.png.size(), 0);
    model.images.push_back(img);
    tinygltf::Texture tex;
    tex.name = t.name;
    tex.source = static_cast<int>(model.images.size() - 1);
    tex.sampler = 0;
    model.textures.push_back(tex);
  }

  for (const Material& m : materials) {
    tinygltf::Material mat;
    mat.name = m.name;
    mat.pbrMetallicRoughness.baseColorFactor = {m.baseColor.r, m.baseColor.g, m.baseColor.b,
                                                m.baseColor.a};
    mat.pbrMetallicRoughness.metallicFactor = m.metallic;
    mat.pbrMetallicRoughness.roughnessFactor = m.roughness;
    // A negative index means untextured, and the field keeps its unset default.
    if (m.texture >= 0) mat.pbrMetallicRoughness.baseColorTexture.index = m.texture;
    mat.alphaMode = m.blend ? "BLEND" : "OPAQUE";
    mat.doubleSided = m.doubleSided;
    // glTF has no field for a shader name, so it travels in the material's extras.
    if (!m.shader.empty()) {
      tinygltf::Value::Object extras;
      extras["shader"] = tinygltf::Value(m.shader);
      mat.extras = tinygltf::Value(extras);
    }
    model.materials.push_back(mat);
  }

  bool usesVariants = false;
  for (const Mesh& mesh : meshes) {
    tinygltf::Mesh gm;
    gm.name = mesh.name;
    for (const Primitive& p : mesh.primitives) {
      const auto& g = p.geometry;
      size_t n = g.vertices.size();
      std::vector<float> pos, nrm, uv, uv2;
      pos.reserve(n * 3);
      // The scene's right is +X, glTF's is -X: X is mirrored on the way out (and back in
      // by the importer), which also turns the triangles' winding.
      for (const auto& v : g.vertices) {
        pos.insert(pos.end(), {-v.position.x, v.position.y, v.position.z});
        nrm.insert(nrm.end(), {-v.normal.x, v.normal.y, v.normal.z});
        uv.insert(uv.end(), {v.uv.x, v.uv.y});
        uv2.insert(uv2.end(), {v.uv2.x, v.uv2.y});
      }
      Vector3 lo = g.Min(), hi = g.Max();
      tinygltf::Primitive gp;
      gp.mode = TINYGLTF_MODE_TRIANGLES;
      gp.material = p.material;
      // Mirroring swaps the X bounds: a mesh from 1 to 3 becomes -3 to -1, so the new minimum is
      // the negated old maximum.
      gp.attributes["POSITION"] =
          w.Accessor(w.View(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, n, TINYGLTF_TYPE_VEC3, {-hi.x, lo.y, lo.z},
                     {-lo.x, hi.y, hi.z});
      gp.attributes["NORMAL"] =
          w.Accessor(w.View(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, n, TINYGLTF_TYPE_VEC3);
      gp.attributes["TEXCOORD_0"] =
          w.Accessor(w.View(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                     TINYGLTF_COMPONENT_TYPE_FLOAT, n, TINYGLTF_TYPE_VEC2);
      // The second set is written only on request, as for the deck's top, whose griptape picture
      // uses it.
      if (p.secondUv) {
        gp.attributes["TEXCOORD_1"] =
            w.Accessor(w.View(uv2.data(), uv2.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                       TINYGLTF_COMPONENT_TYPE_FLOAT, n, TINYGLTF_TYPE_VEC2);
      }
      // Works on a copy, as the scene must stay unchanged. Triangle (0, 1, 2) becomes (0, 2, 1);
      // without this the mirrored faces would point inwards.
      std::vector<uint32_t> wound = g.indices;
      for (size_t t = 0; t + 2 < wound.size(); t += 3) std::swap(wound[t + 1], wound[t + 2]);
      // With 65535 vertices the highest index is 65534, which keeps 65535 free; glTF reserves the
      // largest value of an index type. Smaller meshes thus take two bytes per index instead of
      // four.
      if (n <= 65535) {
        std::vector<uint16_t> idx(wound.begin(), wound.end());
        gp.indices =
            w.Accessor(w.View(idx.data(), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, idx.size(), TINYGLTF_TYPE_SCALAR);
      } else {
        gp.indices =
            w.Accessor(w.View(wound.data(), wound.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, wound.size(), TINYGLTF_TYPE_SCALAR);
      }
      if (!p.variantMaterials.empty()) {
        usesVariants = true;
        tinygltf::Value::Array mappings;
        // Pairs one material index with the variants that show it. The primitive's plain material
        // still applies when no variant is chosen.
        for (const auto& [material, vars] : p.variantMaterials) {
          tinygltf::Value::Object mapping;
          mapping["material"] = tinygltf::Value(material);
          tinygltf::Value::Array list;
          for (int v : vars) list.push_back(tinygltf::Value(v));
          mapping["variants"] = tinygltf::Value(list);
          mappings.push_back(tinygltf::Value(mapping));
        }
        tinygltf::Value::Object ext;
        ext["mappings"] = tinygltf::Value(mappings);
        gp.extensions["KHR_materials_variants"] = tinygltf::Value(ext);
      }
      gm.primitives.push_back(gp);
    }
    model.meshes.push_back(gm);
  }

  tinygltf::Scene scene;
  // Nodes keep their order, so mesh and child indices can be copied as they are.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    tinygltf::Node gn;
    gn.name = n.name;
    gn.mesh = n.mesh;
    gn.children = n.children;
    // Zero translations and identity rotations are left out, as they are the glTF defaults.
    if (n.translation != Vector3(0)) {
      gn.translation = {-n.translation.x, n.translation.y, n.translation.z};
    }
    if (n.rotation != engine::Quaternion(1, 0, 0, 0)) {
      // Mirroring X keeps turns about X and reverses those about Y and Z, hence the two signs.
      // glTF stores w last, while the constructor above takes it first.
      gn.rotation = {n.rotation.x, -n.rotation.y, -n.rotation.z, n.rotation.w};
    }
    model.nodes.push_back(gn);
    // Only roots are listed; a child is reached through its parent and may not appear here as
    // well.
    if (n.parent < 0) scene.nodes.push_back(static_cast<int>(i));
  }
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  // The names go out in list order because the mappings refer to them by position. Variants that
  // no primitive uses don't bring in the extension.
  if (usesVariants) {
    tinygltf::Value::Array list;
    for (const std::string& v : variants) {
      tinygltf::Value::Object o;
      o["name"] = tinygltf::Value(v);
      list.push_back(tinygltf::Value(o));
    }
    tinygltf::Value::Object ext;
    ext["variants"] = tinygltf::Value(list);
    model.extensions["KHR_materials_variants"] = tinygltf::Value(ext);
    model.extensionsUsed.push_back("KHR_materials_variants");
  }

  tinygltf::TinyGLTF gltf;
  std::ostringstream out;
  // The last two flags turn pretty printing off and binary output on.
  gltf.WriteGltfSceneToStream(&model, out, false, true);
  return out.str();
}

}  // namespace scooter::content
