/*
 * Builds a glTF model in memory and serialises it as GLB bytes or as files on disk. The Add
 * methods append to one shared tinygltf model and return the index of the new entry, which later
 * calls take as an argument, so materials come before the meshes that use them, meshes before
 * nodes and parents before children. Vertex, index and picture bytes all pass through AddView into
 * buffer 0, and accessors describe how the numbers in a view are read. Geometry and node
 * transforms are mirrored along X on the way in.
 */
#include "engine/model/samples/GltfBuilder.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/render/Mesh.h"

namespace engine {

// Buffer 0 and scene 0 exist from the start because AddView appends to the first and AddNode hangs
// root nodes on the second.
GltfBuilder::GltfBuilder() : model_(new tinygltf::Model()) {
  model_->asset.version = "2.0";
  model_->asset.generator = "scooter-configurator samples";
  model_->buffers.emplace_back();
  model_->scenes.emplace_back();
  model_->defaultScene = 0;
}

GltfBuilder::~GltfBuilder() { delete model_; }

int GltfBuilder::AddView(const void* data, size_t bytes, int target) {
  // DropEmptyBuffer may have removed the buffer during an earlier write; it comes back here so
  // that adding can go on afterwards.
  if (model_->buffers.empty()) model_->buffers.emplace_back();
  // Pads to a multiple of four so that floats and 32-bit indices start aligned: after a 10-byte
  // picture the next view begins at 12. The offset below must be read after this padding and
  // before the insert.
  auto& buf = model_->buffers[0].data;
  while (buf.size() % 4) buf.push_back(0);
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = buf.size();
  v.byteLength = bytes;
  v.target = target;
  const auto* p = static_cast<const uint8_t*>(data);
  buf.insert(buf.end(), p, p + bytes);
  model_->bufferViews.push_back(v);
  return static_cast<int>(model_->bufferViews.size() - 1);
}

// Empty min and max leave the bounds out; glTF requires them for positions only.
int GltfBuilder::AddAccessor(int view, int componentType, int type, size_t count,
                             const std::vector<double>& min, const std::vector<double>& max) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.minValues = min;
  a.maxValues = max;
  model_->accessors.push_back(a);
  return static_cast<int>(model_->accessors.size() - 1);
}

int GltfBuilder::AddMaterial(const std::string& name, const Color& baseColor, float metallic,
                             float roughness, const std::string& shader, int baseColorTexture) {
  tinygltf::Material m;
  m.name = name;
  // glTF defines the base colour factor as linear.
  Color lin = baseColor.ToLinear();
  m.pbrMetallicRoughness.baseColorFactor = {lin.r, lin.g, lin.b, lin.a};
  m.pbrMetallicRoughness.metallicFactor = metallic;
  m.pbrMetallicRoughness.roughnessFactor = roughness;
  m.pbrMetallicRoughness.baseColorTexture.index = baseColorTexture;
  if (!shader.empty()) {
    tinygltf::Value::Object extras;
    extras["shader"] = tinygltf::Value(shader);
    m.extras = tinygltf::Value(extras);
  }
  model_->materials.push_back(m);
  return static_cast<int>(model_->materials.size() - 1);
}

// The picture is stored still encoded. The chain is texture to image to buffer view, and target 0
// marks bytes that are neither vertices nor indices.
int GltfBuilder::AddTexture(const std::vector<uint8_t>& bytes, const std::string& mimeType) {
  tinygltf::Image img;
  img.bufferView = AddView(bytes.data(), bytes.size(), 0);
  img.mimeType = mimeType;
  model_->images.push_back(img);
  tinygltf::Texture t;
  t.source = static_cast<int>(model_->images.size() - 1);
  model_->textures.push_back(t);
  return static_cast<int>(model_->textures.size() - 1);
}

int GltfBuilder::AddMesh(const Mesh& mesh, const std::vector<int>& materials) {
  std::vector<float> pos, nrm, uv, uv2;
  Vector3 mn(1e30f), mx(-1e30f);
  for (auto& v : mesh.vertices()) {
    // Mirroring X changes handedness. The bounds are taken from the mirrored value because they
    // must describe the stored data: x from 1 to 2 becomes -2 to -1.
    Vector3 g(-v.x, v.y, v.z);
    mn = glm::min(mn, g);
    mx = glm::max(mx, g);
    pos.insert(pos.end(), {g.x, g.y, g.z});
  }
  for (auto& n : mesh.normals()) nrm.insert(nrm.end(), {-n.x, n.y, n.z});
  // glTF counts v from the top of the picture, so 0.25 becomes 0.75.
  for (auto& t : mesh.uv()) uv.insert(uv.end(), {t.x, 1.0f - t.y});
  for (auto& t : mesh.uv2()) uv2.insert(uv2.end(), {t.x, 1.0f - t.y});
  size_t n = mesh.vertices().size();
  tinygltf::Mesh gm;
  gm.name = mesh.name;
  // Byte size counts floats, accessor count counts vertices: 24 vertices are 72 floats and 288
  // bytes.
  int posAcc = AddAccessor(AddView(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n, {mn.x, mn.y, mn.z},
                           {mx.x, mx.y, mx.z});
  int nrmAcc = -1, uvAcc = -1, uv2Acc = -1;
  // Attributes of a glTF primitive must have equal counts, so a stream whose length differs from
  // the vertex count is left out; its index stays -1 and the loop below skips it.
  if (mesh.normals().size() == n)
    nrmAcc = AddAccessor(AddView(nrm.data(), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
  if (mesh.uv().size() == n)
    uvAcc = AddAccessor(AddView(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
  if (mesh.uv2().size() == n)
    uv2Acc = AddAccessor(AddView(uv2.data(), uv2.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
  // The sub-meshes share the vertex accessors above and differ in indices and material only.
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const auto& sm = mesh.subMeshes()[s];
    // Clockwise fronts here, counter-clockwise in glTF.
    std::vector<uint32_t> idx(mesh.indices().begin() + sm.indexStart,
                              mesh.indices().begin() + sm.indexStart + sm.indexCount);
    // Swapping the last two corners turns the winding: 0, 1, 2 becomes 0, 2, 1.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) std::swap(idx[t + 1], idx[t + 2]);
    tinygltf::Primitive p;
    p.mode = TINYGLTF_MODE_TRIANGLES;
    p.attributes["POSITION"] = posAcc;
    if (nrmAcc >= 0) p.attributes["NORMAL"] = nrmAcc;
    if (uvAcc >= 0) p.attributes["TEXCOORD_0"] = uvAcc;
    if (uv2Acc >= 0) p.attributes["TEXCOORD_1"] = uv2Acc;
    p.indices =
        AddAccessor(AddView(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, sm.indexCount);
    // A list shorter than the sub-mesh count leaves the remaining ones without a material.
    p.material = s < static_cast<int>(materials.size()) ? materials[s] : -1;
    gm.primitives.push_back(p);
  }
  model_->meshes.push_back(gm);
  return static_cast<int>(model_->meshes.size() - 1);
}

int GltfBuilder::AddNode(const std::string& name, int mesh, const Vector3& p, const Quaternion& r,
                         const Vector3& s, int parent) {
  tinygltf::Node n;
  n.name = name;
  n.mesh = mesh;
  // Values equal to the identity are omitted, since glTF assumes them by default.
  if (p != Vector3(0)) n.translation = {-p.x, p.y, p.z};
  // Mirroring X keeps turns about X and reverses those about Y and Z: a z component of 0.707 is
  // stored as -0.707. glTF puts w last.
  if (r != Quaternion(1, 0, 0, 0)) n.rotation = {r.x, -r.y, -r.z, r.w};
  if (s != Vector3(1)) n.scale = {s.x, s.y, s.z};
  model_->nodes.push_back(n);
  int index = static_cast<int>(model_->nodes.size() - 1);
  // A node is listed either under its parent or as a scene root, not both. The parent must be an
  // index returned earlier.
  if (parent >= 0)
    model_->nodes[parent].children.push_back(index);
  else
    model_->scenes[0].nodes.push_back(index);
  return index;
}

void GltfBuilder::DropEmptyBuffer() {
  // A file without any data has no buffer at all (an empty one is not valid glTF).
  if (model_->buffers.size() == 1 && model_->buffers[0].data.empty()) model_->buffers.clear();
}

std::vector<uint8_t> GltfBuilder::GlbBytes() {
  DropEmptyBuffer();
  // A uri left by an earlier Write to a .gltf path would keep the data out of the GLB's binary
  // chunk.
  if (!model_->buffers.empty()) model_->buffers[0].uri.clear();
  tinygltf::TinyGLTF writer;
  std::ostringstream out;
  writer.WriteGltfSceneToStream(model_, out, false, true);
  std::string s = out.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

bool GltfBuilder::Write(const std::string& path) {
  namespace fs = std::filesystem;
  tinygltf::TinyGLTF writer;
  // The comparison is case-sensitive, and any other extension gives a GLB.
  bool ascii = fs::path(path).extension() == ".gltf";
  DropEmptyBuffer();
  // The uri is a bare name resolved beside the JSON: "out/a.gltf" refers to "a.bin".
  if (ascii && !model_->buffers.empty())
    model_->buffers[0].uri = fs::path(path).stem().string() + ".bin";
  return writer.WriteGltfSceneToFile(model_, path, true, !ascii, true, !ascii);
}

}  // namespace engine
