/*
 * Turns a glTF or GLB file into a tree of engine nodes with meshes, materials and textures. Load
 * and LoadFromMemory both end in Import, where tinygltf parses the bytes, with callbacks supplying
 * referred files and decoded pictures; Importer then walks the scene and converts what the nodes
 * reach. Meshes, materials and textures are made on first use, cached by their glTF index and
 * listed in the Result. Geometry and poses are mirrored in X on the way. Problems in the model are
 * thrown by Fail and become the Result's error in Import.
 */
#include "engine/model/ModelImporter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stops an import with a message; caught in Import.
struct ImportError {
  // Ends up after "Cannot load model ...: " in the error, so the wording starts in lower case and
  // has no full stop.
  std::string what;
};

// Being noreturn, it can close a branch of a function that returns a value, as in the default case
// of Triangles.
[[noreturn]] void Fail(std::string what) { throw ImportError{std::move(what)}; }

// Trailing breaks go first, then everything after the first line: "bad a\r\nbad b\n" becomes "bad
// a".
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  // tinygltf lists problems one per line; the first says what is wrong.
  if (auto nl = s.find('\n'); nl != std::string::npos) {
    std::string first = s.substr(0, nl);
    while (!first.empty() && first.back() == '\r') first.pop_back();
    return first;
  }
  return s;
}

// Accepts paths that lead down from the model's folder, such as "textures/a.png". Any ".." part is
// refused, so "a/../b.png" fails even though it would stay inside; dots within a name, as in
// "a..b.png", are fine.
bool SafeRelative(const std::string& uri) {
  if (uri.empty() || uri.front() == '/' || uri.front() == '\\') return false;
  if (uri.find(':') != std::string::npos) return false;  // "C:", "file:", "http:"
  fs::path p(uri);
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

// Shared by the file callbacks through their `user` pointer. The reader may be empty, in which
// case no referred file can be read. `refused` keeps the first reason only, and Import prefers it
// to the loader's own message.
struct IoContext {
  ModelImporter::ResourceReader reader;
  std::string refused;  // why the first file it refers to could not be read, for the message
};

// Does not look for the file: it says yes to any acceptable path when there is a reader, and a
// file that is really absent shows up in CbRead. Its other task is to note why a path is turned
// down, since CbRead may then never be called.
bool CbFileExists(const std::string& uri, void* user) {
  auto* io = static_cast<IoContext*>(user);
  if (io->refused.empty()) {
    if (!SafeRelative(uri))
      io->refused = "it refers to \"" + uri + "\", outside its folder";
    else if (!io->reader)
      io->refused = "it refers to the file \"" + uri + "\", which cannot be read from here";
  }
  return io->reader && SafeRelative(uri);
}

// Paths stay as written, so "~" or a variable name in one is not replaced by anything from the
// environment.
std::string CbExpand(const std::string& path, void*) { return path; }

bool CbRead(std::vector<unsigned char>* out, std::string* err, const std::string& uri, void* user) {
  auto* io = static_cast<IoContext*>(user);
  // The path is tested again before the reader sees it, so this callback does not depend on
  // CbFileExists having been called first. The reader fills the loader's vector directly.
  if (!io->reader || !SafeRelative(uri) || !io->reader(uri, *out)) {
    if (io->refused.empty()) io->refused = "the file \"" + uri + "\" it refers to cannot be read";
    if (err) *err += "cannot read \"" + uri + "\"\n";
    return false;
  }
  return true;
}

bool CbWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err = "writing is not supported";
  return false;
}

// Decodes pictures with the engine's codec; rows are stored bottom up, ready for a Texture.
// `user` is the model being loaded: a picture in a buffer view is decoded only when the view
// lies inside its buffer (the glTF reader hands over the view's length unchecked).
bool CbLoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                 const unsigned char* bytes, int size, void* user) {
  // A picture from a separate file has no buffer view (a negative index) and skips this test.
  if (const auto* model = static_cast<const tinygltf::Model*>(user); image->bufferView >= 0) {
    const auto& views = model->bufferViews;
    bool inside = static_cast<size_t>(image->bufferView) < views.size();
    if (inside) {
      const tinygltf::BufferView& view = views[static_cast<size_t>(image->bufferView)];
      // The order matters: the buffer index is tested before it is used, and the offset before it
      // is subtracted, because the sizes are unsigned and would wrap. With 100 bytes of data and
      // an offset of 90, a view may be at most 10 long.
      inside = view.buffer >= 0 && static_cast<size_t>(view.buffer) < model->buffers.size() &&
               view.byteOffset <= model->buffers[static_cast<size_t>(view.buffer)].data.size() &&
               view.byteLength <=
                   model->buffers[static_cast<size_t>(view.buffer)].data.size() - view.byteOffset &&
               static_cast<size_t>(std::max(size, 0)) <= view.byteLength;
    }
    if (!inside) {
      if (err) *err += "picture " + std::to_string(index) + " lies outside its buffer\n";
      return false;
    }
  }
  std::string why;
  auto pb = ImageCodec::Decode(bytes, static_cast<size_t>(std::max(size, 0)), &why);
  if (!pb) {
    if (err) *err += "picture " + std::to_string(index) + " cannot be decoded (" + why + ")\n";
    return false;
  }
  // TextureAt relies on these fields later: it takes only 8-bit pictures whose byte count equals
  // width * height * component.
  image->width = pb->width;
  image->height = pb->height;
  image->component = pb->channels;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(pb->data);
  return true;
}

// Gives 0 for matrices and unknown types; that matches no count ReadFloats is asked for, so such
// accessors are refused there.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    default:
      return 0;
  }
}

// Bytes per component, with 0 meaning a type the readers do not take.
int ComponentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// One instance serves one Build: visited_ is never emptied, so a second call would report nodes as
// repeated. It keeps references to the model and the Result, and both must outlive it.
class Importer {
 public:
  Importer(const tinygltf::Model& m, ModelImporter::Result& r) : m_(m), r_(r) {}

  std::unique_ptr<Node> Build(const std::string& rootName) {
    if (m_.asset.version.rfind("2.", 0) != 0)
      Fail("glTF version \"" + m_.asset.version + "\" is not supported (2.0 is)");
    for (auto& ext : m_.extensionsRequired)
      if (ext != "KHR_materials_unlit")
        Fail("it requires the glTF extension " + ext + ", which is not supported");
    // Sized once, before any node is built. MeshAt hands out references into meshes_, and a later
    // resize would leave them dangling.
    meshes_.resize(m_.meshes.size());
    materials_.resize(m_.materials.size());
    parents_.assign(m_.nodes.size(), -1);
    for (size_t i = 0; i < m_.nodes.size(); ++i)
      for (int c : m_.nodes[i].children) {
        if (c < 0 || c >= static_cast<int>(m_.nodes.size()))
          Fail("node " + std::to_string(i) + " has a child that does not exist");
        // A node may be the child of one node only, and not of itself. Together with the rule
        // below that scene roots have no parent, this keeps loops out of the walk: in 1 -> 2 -> 1
        // both nodes have a parent, so neither can be a root.
        if (parents_[c] != -1 || c == static_cast<int>(i))
          Fail("node " + std::to_string(c) + " has more than one parent");
        parents_[c] = static_cast<int>(i);
      }

    std::vector<int> roots;
    if (!m_.scenes.empty()) {
      // Without a default scene the first one is used. Only nodes reached from the chosen scene
      // are built, so meshes and materials used solely elsewhere do not enter the Result.
      int s = m_.defaultScene >= 0 ? m_.defaultScene : 0;
      if (s >= static_cast<int>(m_.scenes.size())) Fail("the default scene does not exist");
      roots = m_.scenes[s].nodes;
    } else {
      // A file with no scenes still loads: every node without a parent becomes a root.
      for (size_t i = 0; i < m_.nodes.size(); ++i)
        if (parents_[i] == -1) roots.push_back(static_cast<int>(i));
    }
    // An extra node above the scene's own roots, so the caller gets a single tree however many
    // roots there are.
    auto root = std::make_unique<Node>(rootName);
    for (int n : roots) {
      if (n < 0 || n >= static_cast<int>(m_.nodes.size()))
        Fail("the scene lists node " + std::to_string(n) + ", which does not exist");
      if (parents_[n] != -1) Fail("the scene lists node " + std::to_string(n) + ", a child");
      root->AddChild(BuildNode(n, 0));
    }
    return root;
  }

 private:
  // Builds a node and, by recursion, its subtree. Build has already checked that child indices are
  // in range. The depth limit keeps a long chain of children from using up the call stack.
  std::unique_ptr<Node> BuildNode(int index, int depth) {
    if (depth > 256) Fail("the node hierarchy is more than 256 levels deep");
    // Since each node has at most one parent, what this still catches is a scene that lists the
    // same root twice.
    if (!visited_.insert(index).second)
      Fail("node " + std::to_string(index) + " appears more than once in the scene");
    const tinygltf::Node& gn = m_.nodes[index];
    std::string name = gn.name;
    if (name.empty()) name = "Node" + std::to_string(index);
    auto node = std::make_unique<Node>(name);
    SetPose(*node, gn, index);
    if (gn.mesh >= 0) {
      if (gn.mesh >= static_cast<int>(m_.meshes.size()))
        Fail("node \"" + name + "\" uses mesh " + std::to_string(gn.mesh) +
             ", which does not exist");
      // Nodes that use the same glTF mesh share one Mesh and the same materials. The material list
      // runs parallel to the sub-meshes.
      auto& [mesh, mats] = MeshAt(gn.mesh);
      node->AddComponent<MeshFilter>()->mesh = mesh;
      node->AddComponent<MeshRenderer>()->sharedMaterials = mats;
    }
    for (int c : gn.children) node->AddChild(BuildNode(c, depth + 1));
    return node;
  }

  // A matrix, when present, wins over separate translation, rotation and scale. Parts that are
  // absent leave the new node's own values, while an array of the wrong length stops the import.
  void SetPose(Node& node, const tinygltf::Node& gn, int index) {
    // Mirroring X: x -> -x; a rotation (x, y, z, w) -> (x, -y, -z, w).
    if (gn.matrix.size() == 16) {
      glm::dmat4 m;
      // glTF stores matrices by column, as glm indexes them: element 13 goes to column 3, row 1,
      // the Y of the translation.
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = gn.matrix[i];
      glm::dmat4 flip(1.0);
      flip[0][0] = -1.0;
      // Mirroring on both sides expresses the same transform in the mirrored frame: a translation
      // (2, 3, 4) becomes (-2, 3, 4), while a plain scale stays unchanged, which is why the
      // separate scale further down is copied without a sign change.
      glm::mat4 mm = glm::mat4(flip * m * flip);
      glm::vec3 scale, translation, skew;
      glm::vec4 persp;
      glm::quat rot;
      if (!glm::decompose(mm, scale, rot, translation, skew, persp))
        Fail("node " + std::to_string(index) + " has a matrix that is not a pose");
      node.SetLocalPosition(translation);
      node.SetLocalRotation(rot);
      node.SetLocalScale(scale);
      return;
    }
    if (!gn.matrix.empty()) Fail("node " + std::to_string(index) + " has a malformed matrix");
    if (gn.translation.size() == 3)
      node.SetLocalPosition({-static_cast<float>(gn.translation[0]),
                             static_cast<float>(gn.translation[1]),
                             static_cast<float>(gn.translation[2])});
    else if (!gn.translation.empty())
      Fail("node " + std::to_string(index) + " has a malformed translation");
    if (gn.rotation.size() == 4) {
      // The constructor takes w first, whereas glTF stores x, y, z, w; hence index 3 comes first.
      Quaternion q(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                   -static_cast<float>(gn.rotation[1]), -static_cast<float>(gn.rotation[2]));
      // Written as a negated "greater than" so that a NaN length, for which every comparison is
      // false, is refused as well.
      if (!(glm::length(q) > 1e-6f))
        Fail("node " + std::to_string(index) + " has a rotation of zero length");
      node.SetLocalRotation(q);
    } else if (!gn.rotation.empty()) {
      Fail("node " + std::to_string(index) + " has a malformed rotation");
    }
    if (gn.scale.size() == 3)
      node.SetLocalScale({static_cast<float>(gn.scale[0]), static_cast<float>(gn.scale[1]),
                          static_cast<float>(gn.scale[2])});
    else if (!gn.scale.empty())
      Fail("node " + std::to_string(index) + " has a malformed scale");
  }

  // Reads `count` elements of `comps` floats each (integers converted, normalised when the
  // accessor says so or `normalize` is set).
  std::vector<float> ReadFloats(int accessorIndex, int comps, const char* what, bool normalize) {
    const tinygltf::Accessor& a = AccessorAt(accessorIndex, what);
    if (ComponentCount(a.type) != comps) Fail(std::string(what) + " has the wrong element type");
    int cs = ComponentSize(a.componentType);
    // 32-bit integers are for index lists only, and those go through ReadIndices.
    if (!cs || a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      Fail(std::string(what) + " has an unsupported component type");
    std::vector<float> out(a.count * comps, 0.0f);
    const uint8_t* base = nullptr;
    size_t stride = 0;
    if (!ElementData(a, cs * comps, what, base, stride)) return out;  // no view: zeros
    bool norm = a.normalized || normalize;
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* e = base + i * stride;
      for (int c = 0; c < comps; ++c) {
        // Components are copied out with memcpy because nothing here guarantees that their address
        // is aligned for a float or a 16-bit value.
        const uint8_t* p = e + c * cs;
        float v = 0.0f;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT:
            std::memcpy(&v, p, 4);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            v = norm ? *p / 255.0f : *p;
            break;
          case TINYGLTF_COMPONENT_TYPE_BYTE:
            // The signed range is lopsided: -128 / 127 is about -1.008, so the result is held at
            // -1. The 16-bit case below does the same for -32768.
            v = norm ? std::max(static_cast<int8_t>(*p) / 127.0f, -1.0f) : static_cast<int8_t>(*p);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = norm ? s / 65535.0f : s;
            break;
          }
          case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t s;
            std::memcpy(&s, p, 2);
            v = norm ? std::max(s / 32767.0f, -1.0f) : s;
            break;
          }
        }
        // Refused here so that NaN and infinity from the file do not reach vertex positions,
        // normals or texture coordinates.
        if (!std::isfinite(v)) Fail(std::string(what) + " holds a value that is not a number");
        out[i * comps + c] = v;
      }
    }
    return out;
  }

  // Kept apart from ReadFloats because a float holds whole numbers exactly only up to 2^24: index
  // 16777217 would come back as 16777216. The values are not range-checked here; MeshAt compares
  // them with the vertex count.
  std::vector<uint32_t> ReadIndices(int accessorIndex) {
    const tinygltf::Accessor& a = AccessorAt(accessorIndex, "an index list");
    if (a.type != TINYGLTF_TYPE_SCALAR) Fail("an index list has the wrong element type");
    int cs = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
             : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
             : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                         : 0;
    if (!cs) Fail("an index list has an unsupported component type");
    std::vector<uint32_t> out(a.count, 0);
    const uint8_t* base = nullptr;
    size_t stride = 0;
    if (!ElementData(a, cs, "an index list", base, stride)) return out;
    for (size_t i = 0; i < a.count; ++i) {
      const uint8_t* p = base + i * stride;
      if (cs == 1) {
        out[i] = *p;
      } else if (cs == 2) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        out[i] = s;
      } else {
        std::memcpy(&out[i], p, 4);
      }
    }
    return out;
  }

  // Every accessor goes through here before its data is touched. The count limit comes before the
  // readers allocate their output, since an accessor without a buffer view has no data that would
  // bound its count.
  const tinygltf::Accessor& AccessorAt(int index, const char* what) {
    if (index < 0 || index >= static_cast<int>(m_.accessors.size()))
      Fail(std::string(what) + " uses accessor " + std::to_string(index) +
           ", which does not exist");
    const tinygltf::Accessor& a = m_.accessors[index];
    if (a.sparse.isSparse) Fail("sparse accessors are not supported");
    if (a.count > (1u << 26)) Fail(std::string(what) + " is too large");
    return a;
  }

  // Where the elements start and how far apart they are; false when the accessor has no view.
  bool ElementData(const tinygltf::Accessor& a, size_t elemSize, const char* what,
                   const uint8_t*& base, size_t& stride) {
    if (a.bufferView < 0) return false;
    if (a.bufferView >= static_cast<int>(m_.bufferViews.size()))
      Fail(std::string(what) + " uses a buffer view that does not exist");
    const tinygltf::BufferView& v = m_.bufferViews[a.bufferView];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m_.buffers.size()))
      Fail(std::string(what) + " uses a buffer that does not exist");
    const auto& data = m_.buffers[v.buffer].data;
    // A stride of 0 means the elements are packed: three floats are then 12 bytes apart.
    stride = v.byteStride ? v.byteStride : elemSize;
    if (stride < elemSize) Fail(std::string(what) + " has elements that overlap");
    // The last element needs only its own size, not a whole stride. Three elements of 12 bytes, 16
    // apart, from offset 4 need 4 + 16 * 2 + 12 = 48 bytes. An empty accessor needs none, which
    // also keeps count - 1 from wrapping.
    size_t need = a.count == 0 ? 0 : a.byteOffset + stride * (a.count - 1) + elemSize;
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset ||
        need > v.byteLength)
      Fail(std::string(what) + " reaches past the end of its buffer");
    base = data.data() + v.byteOffset + a.byteOffset;
    // With no elements `base` may point just past the data, so false tells the caller not to read
    // and to return its empty list.
    return a.count > 0;
  }

  // Converts a glTF mesh on first use and returns the cached pair afterwards. The primitives are
  // joined into one vertex list, and each becomes a sub-mesh with its own index list and material.
  std::pair<std::shared_ptr<Mesh>, std::vector<std::shared_ptr<Material>>>& MeshAt(int index) {
    auto& slot = meshes_[index];
    if (slot.first) return slot;
    const tinygltf::Mesh& gm = m_.meshes[index];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gm.name.empty() ? "Mesh" + std::to_string(index) : gm.name;
    std::vector<Vector3> pos, nrm;
    std::vector<Vector2> uv0, uv1;
    // Tell three cases apart at the end: every part has normals, some have, or none has.
    bool anyNormals = false, allNormals = true;
    std::vector<std::vector<uint32_t>> subs;
    std::vector<std::shared_ptr<Material>> mats;
    for (const tinygltf::Primitive& p : gm.primitives) {
      auto it = p.attributes.find("POSITION");
      if (it == p.attributes.end())
        Fail("mesh \"" + mesh->name + "\" has a part without positions");
      std::vector<float> P = ReadFloats(it->second, 3, "a position list", false);
      size_t n = P.size() / 3;
      // Where this part's vertices start in the joined list. If the part before it had 4 vertices,
      // its index 0 becomes 4.
      uint32_t first = static_cast<uint32_t>(pos.size());
      for (size_t i = 0; i < n; ++i) pos.push_back({-P[i * 3], P[i * 3 + 1], P[i * 3 + 2]});
      // Reads an optional attribute: empty when the part lacks it, otherwise exactly one element
      // per position, so the loop below can index it by vertex.
      auto attr = [&](const char* key, int comps, bool normalize) -> std::vector<float> {
        auto a = p.attributes.find(key);
        if (a == p.attributes.end()) return {};
        auto v = ReadFloats(a->second, comps, key, normalize);
        if (v.size() != n * comps)
          Fail(std::string(key) + " does not match the positions in mesh \"" + mesh->name + "\"");
        return v;
      };
      auto N = attr("NORMAL", 3, false);
      auto T0 = attr("TEXCOORD_0", 2, false);
      auto T1 = attr("TEXCOORD_1", 2, false);
      anyNormals = anyNormals || !N.empty();
      allNormals = allNormals && !N.empty();
      for (size_t i = 0; i < n; ++i) {
        // Fills the gap so the normals stay as long as the positions. The value does not last: one
        // part without normals makes allNormals false, and the whole mesh is recalculated.
        nrm.push_back(N.empty() ? Vector3(0, 1, 0)
                                : Vector3(-N[i * 3], N[i * 3 + 1], N[i * 3 + 2]));
        // V is turned over, 0.25 becoming 0.75, to match pictures stored bottom row first. A part
        // without a second set repeats its first one.
        uv0.push_back(T0.empty() ? Vector2(0) : Vector2(T0[i * 2], 1.0f - T0[i * 2 + 1]));
        uv1.push_back(T1.empty() ? uv0.back() : Vector2(T1[i * 2], 1.0f - T1[i * 2 + 1]));
      }
      std::vector<uint32_t> idx;
      if (p.indices >= 0) {
        idx = ReadIndices(p.indices);
      } else {
        // Without an index list the vertices are used in stored order.
        idx.resize(n);
        for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint32_t>(i);
      }
      for (uint32_t& i : idx) {
        // Compared with this part's own count before the offset is added; afterwards a bad index
        // could land on a vertex of another part.
        if (i >= n) Fail("mesh \"" + mesh->name + "\" has an index past its last vertex");
        i += first;
      }
      // glTF fronts wind counter-clockwise; mirrored into this frame they must wind clockwise.
      std::vector<uint32_t> tris = Triangles(p.mode, std::move(idx), mesh->name);
      // Turns each triangle over: (0, 1, 2) becomes (0, 2, 1). Triangles has already made strips
      // and fans into separate triangles of one winding, so one rule fits them all.
      for (size_t t = 0; t + 2 < tris.size(); t += 3) std::swap(tris[t + 1], tris[t + 2]);
      subs.push_back(std::move(tris));
      mats.push_back(MaterialAt(p.material));
    }
    mesh->SetVertices(std::move(pos));
    mesh->SetNormals(std::move(nrm));
    mesh->SetUV(std::move(uv0));
    mesh->SetUV2(std::move(uv1));
    for (auto& s : subs) mesh->AddSubMesh(s);
    if (!allNormals) {
      // Warns only for a mix, where normals the file did supply are replaced; a mesh with none at
      // all is an ordinary case.
      if (anyNormals) Log::Warning("Model mesh \"" + mesh->name + "\": normals recalculated");
      mesh->RecalculateNormals();
    }
    // Reached once per glTF mesh, as later calls return the filled slot, so the Result lists no
    // mesh twice.
    r_.meshes.push_back(mesh);
    slot = {mesh, mats};
    return slot;
  }

  // Expands an index list into separate triangles, still wound as in the file. Fewer than three
  // indices give an empty list.
  std::vector<uint32_t> Triangles(int mode, std::vector<uint32_t> idx, const std::string& mesh) {
    switch (mode) {
      case TINYGLTF_MODE_TRIANGLES:
      case -1:
        // Drops an incomplete last triangle: 8 indices are cut to 6.
        idx.resize(idx.size() / 3 * 3);
        return idx;
      case TINYGLTF_MODE_TRIANGLE_STRIP: {
        std::vector<uint32_t> out;
        for (size_t i = 2; i < idx.size(); ++i) {
          // Each step along a strip reverses the winding, so odd steps swap their first two
          // corners. Indices 0 1 2 3 give (0, 1, 2) and (2, 1, 3).
          if (i % 2 == 0)
            out.insert(out.end(), {idx[i - 2], idx[i - 1], idx[i]});
          else
            out.insert(out.end(), {idx[i - 1], idx[i - 2], idx[i]});
        }
        return out;
      }
      case TINYGLTF_MODE_TRIANGLE_FAN: {
        std::vector<uint32_t> out;
        // All triangles share the first corner: 0 1 2 3 give (0, 1, 2) and (0, 2, 3).
        for (size_t i = 2; i < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i - 1], idx[i]});
        return out;
      }
      default:
        Fail("mesh \"" + mesh + "\" is drawn as points or lines, which is not supported");
    }
  }

  // Returns null when the material names no texture, and callers then leave the slot unset.
  // `linear` is true for data such as roughness or occlusion and false for colours.
  std::shared_ptr<Texture> TextureAt(int index, bool linear) {
    if (index < 0) return nullptr;
    if (index >= static_cast<int>(m_.textures.size()))
      Fail("a material uses texture " + std::to_string(index) + ", which does not exist");
    // The flag is part of the key: a texture used both as colour and as data becomes two Texture
    // objects.
    auto key = std::make_pair(index, linear);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const tinygltf::Texture& gt = m_.textures[index];
    if (gt.source < 0 || gt.source >= static_cast<int>(m_.images.size()))
      Fail("texture " + std::to_string(index) + " has no picture");
    const tinygltf::Image& img = m_.images[gt.source];
    // The size must match exactly, as the loop that spreads grey and alpha, and the texture
    // itself, take the bytes as width * height * component.
    if (img.image.empty() || img.bits != 8 || img.component < 1 || img.component > 4 ||
        img.image.size() != static_cast<size_t>(img.width) * img.height * img.component)
      Fail("picture " + std::to_string(gt.source) + " could not be read");
    PixelBuffer pb;
    pb.width = img.width;
    pb.height = img.height;
    pb.channels = img.component;
    // A copy, because the model is const and several glTF textures may name the same picture.
    pb.data = img.image;
    if (pb.channels == 2) {  // grey and alpha: spread to RGBA
      std::vector<uint8_t> rgba;
      // Two bytes per pixel become four: grey 80 with alpha 255 turns into 80, 80, 80, 255.
      rgba.reserve(pb.data.size() * 2);
      for (size_t i = 0; i + 1 < pb.data.size(); i += 2)
        rgba.insert(rgba.end(), {pb.data[i], pb.data[i], pb.data[i], pb.data[i + 1]});
      pb.data = std::move(rgba);
      pb.channels = 4;
    }
    auto t = std::make_shared<Texture>(1, 1, TextureFormat::RGBA8, true, linear);
    t->SetPixelBuffer(std::move(pb));
    t->name = !img.name.empty() ? img.name
                                : (!gt.name.empty() ? gt.name : "Texture" + std::to_string(index));
    if (gt.sampler >= 0 && gt.sampler < static_cast<int>(m_.samplers.size())) {
      const tinygltf::Sampler& s = m_.samplers[gt.sampler];
      if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) t->wrapMode = TextureWrapMode::Clamp;
      // A nearest magnification filter decides first; the minification filter counts only after
      // that. Other combinations keep the texture's own default.
      if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST)
        t->filterMode = FilterMode::Point;
      else if (s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_NEAREST ||
               s.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR)
        t->filterMode = FilterMode::Bilinear;
    }
    r_.textures.push_back(t);
    textures_[key] = t;
    return t;
  }

  std::shared_ptr<Material> MaterialAt(int index) {
    if (index < 0) {
      // Made only when a part without a material turns up, then shared by all such parts and
      // listed once in the Result.
      if (!defaultMaterial_) {
        defaultMaterial_ = Material::Create("Standard");
        defaultMaterial_->name = "Default";
        r_.materials.push_back(defaultMaterial_);
      }
      return defaultMaterial_;
    }
    if (index >= static_cast<int>(m_.materials.size()))
      Fail("a mesh uses material " + std::to_string(index) + ", which does not exist");
    if (materials_[index]) return materials_[index];
    const tinygltf::Material& gm = m_.materials[index];
    std::string shaderName = "Standard";
    if (gm.extensions.count("KHR_materials_unlit")) shaderName = "Unlit";
    // A shader named in the material's extras overrides both the unlit extension and "Standard". A
    // name that cannot be found costs a warning, not the import.
    if (gm.extras.IsObject() && gm.extras.Has("shader") && gm.extras.Get("shader").IsString())
      shaderName = gm.extras.Get("shader").Get<std::string>();
    auto shader = Shader::Find(shaderName);
    if (!shader) {
      Log::Warning("Model material \"" + gm.name + "\": shader \"" + shaderName +
                   "\" not found; using Standard");
      shader = Shader::Find("Standard");
    }
    auto mat = std::make_shared<Material>(shader);
    mat->name = gm.name.empty() ? "Material" + std::to_string(index) : gm.name;
    const auto& pbr = gm.pbrMetallicRoughness;
    // glTF factors are linear; colours here are as authored (sRGB).
    if (pbr.baseColorFactor.size() == 4) {
      Color lin(
          static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
          static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
      mat->SetColor("_Color", lin.ToSRGB());
    }
    // The flag passed to TextureAt follows the slot: base colour and emission are colours, while
    // metallic-roughness and occlusion maps hold plain values and are marked linear.
    if (auto t = TextureAt(pbr.baseColorTexture.index, false)) mat->SetTexture("_MainTex", t);
    mat->SetFloat("_Metallic", static_cast<float>(pbr.metallicFactor));
    mat->SetFloat("_Roughness", static_cast<float>(pbr.roughnessFactor));
    if (auto t = TextureAt(pbr.metallicRoughnessTexture.index, true))
      mat->SetTexture("_MetallicGlossMap", t);
    if (auto t = TextureAt(gm.occlusionTexture.index, true)) mat->SetTexture("_OcclusionMap", t);
    if (gm.emissiveFactor.size() == 3) {
      Color lin(static_cast<float>(gm.emissiveFactor[0]), static_cast<float>(gm.emissiveFactor[1]),
                static_cast<float>(gm.emissiveFactor[2]), 1.0f);
      mat->SetColor("_EmissionColor", lin.ToSRGB());
    }
    if (auto t = TextureAt(gm.emissiveTexture.index, false)) {
      mat->SetTexture("_EmissionMap", t);
      if (gm.emissiveFactor.size() != 3) mat->SetColor("_EmissionColor", Color::White());
    }
    if (gm.alphaMode == "BLEND") {
      mat->state.blend = BlendMode::Alpha;
      mat->state.renderQueue = 3000;
      // A see-through surface that wrote depth would hide whatever is drawn behind it later.
      mat->state.zWrite = false;
    } else if (gm.alphaMode == "MASK") {
      mat->SetFloat("_Cutoff", static_cast<float>(gm.alphaCutoff));
      mat->state.renderQueue = 2450;
    }
    if (gm.doubleSided) mat->state.cull = CullMode::Off;
    materials_[index] = mat;
    r_.materials.push_back(mat);
    return mat;
  }

  const tinygltf::Model& m_;
  ModelImporter::Result& r_;
  // Parent index by node index, -1 for none; filled in full before the first node is built.
  std::vector<int> parents_;
  std::set<int> visited_;
  // By glTF mesh index; a null first member means not converted yet.
  std::vector<std::pair<std::shared_ptr<Mesh>, std::vector<std::shared_ptr<Material>>>> meshes_;
  std::vector<std::shared_ptr<Material>> materials_;
  // By texture index and the linear flag.
  std::map<std::pair<int, bool>, std::shared_ptr<Texture>> textures_;
  std::shared_ptr<Material> defaultMaterial_;
};

// The common path of both public loaders. `name` serves the messages and, without folder and
// extension, names the root node.
ModelImporter::Result Import(const std::vector<uint8_t>& bytes, const std::string& name,
                             ModelImporter::ResourceReader reader) {
  ModelImporter::Result r;
  // Clears the Result before setting the error, so a failed import returns none of the meshes or
  // textures collected so far. `r` is captured by reference, so it would be copied on return
  // without the explicit move.
  auto fail = [&](const std::string& what) {
    r = {};
    r.error = "Cannot load model \"" + name + "\": " + what;
    Log::Error(r.error);
    return std::move(r);
  };
  if (bytes.empty()) return fail("the file is empty");
  if (bytes.size() > 0x7fffffffu) return fail("the file is too large");
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  // Must live until loading is done, as the loader keeps a pointer to it; the same goes for the
  // model given to the picture callback.
  IoContext io{std::move(reader), {}};
  loader.SetFsCallbacks({CbFileExists, CbExpand, CbRead, CbWrite, &io});
  loader.SetImageLoader(CbLoadImage, &model);
  std::string err, warn;
  // A binary file starts with these four bytes; anything else is tried as JSON text. The size test
  // comes first because memcmp reads four bytes.
  bool glb = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  bool ok = false;
  try {
    if (glb)
      ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                       static_cast<unsigned>(bytes.size()), "");
    else
      ok = loader.LoadASCIIFromString(&model, &err, &warn,
                                      reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<unsigned>(bytes.size()), "");
  } catch (const std::exception& e) {
    return fail(std::string("the file cannot be parsed (") + e.what() + ")");
  }
  if (!ok) {
    // The reason noted by the file callbacks names the path, so it goes before the loader's text.
    if (!io.refused.empty()) return fail(io.refused);
    std::string why = Trimmed(err);
    if (why.rfind("[json.exception", 0) == 0) {
      // Cuts the JSON library's tag: "[json.exception.x] bad token" is reported as "not valid JSON
      // (bad token)".
      size_t end = why.find("] ");
      why = "not valid JSON (" + (end == std::string::npos ? why : why.substr(end + 2)) + ")";
    }
    if (why.empty()) why = glb ? "not a valid GLB file" : "not a valid glTF file";
    return fail(why);
  }
  if (!warn.empty()) Log::Warning("Model \"" + name + "\": " + Trimmed(warn));
  try {
    // "models/chair.glb" gives a root named "chair"; an empty name gives "Model".
    std::string stem = fs::path(name).stem().string();
    Importer imp(model, r);
    r.root = imp.Build(stem.empty() ? "Model" : stem);
  } catch (const ImportError& e) {
    return fail(e.what);
  } catch (const std::exception& e) {
    return fail(std::string("unexpected failure (") + e.what() + ")");
  }
  return r;
}

}  // namespace

// Reads the whole file, then lets Import fetch referred files from the folder it lies in. An empty
// file is reported by Import, not here.
ModelImporter::Result ModelImporter::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Result r;
    r.error = "Cannot load model \"" + path + "\": the file cannot be opened";
    Log::Error(r.error);
    return r;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  fs::path folder = fs::path(path).parent_path();
  // Joins the path to the model's folder without checking it; CbRead has done that before calling.
  // False means the file could not be opened.
  ResourceReader reader = [folder](const std::string& uri, std::vector<uint8_t>& out) {
    std::ifstream f(folder / fs::path(uri), std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
  };
  return Import(bytes, path, std::move(reader));
}

// For bytes already in memory. With an empty reader, a model that refers to separate files fails
// with a message naming the first of them.
ModelImporter::Result ModelImporter::LoadFromMemory(const std::vector<uint8_t>& bytes,
                                                    const std::string& name,
                                                    ResourceReader reader) {
  return Import(bytes, name, std::move(reader));
}

}  // namespace engine
