/*
 * Tests ModelImporter by building small models, importing them and comparing nodes, meshes,
 * materials and error texts with known values. Triangle writes glTF JSON by hand, so a test can
 * swap one piece and leave the rest valid, while GltfBuilder writes models from engine meshes and
 * poses. Bytes and Base64 turn that text and its buffer into input for LoadFromMemory; two tests
 * go through real files in a temporary folder instead. A result is checked for success before its
 * tree is walked, because a failed load leaves root null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/model/ModelImporter.h"
#include "engine/model/samples/GltfBuilder.h"
#include "engine/model/samples/SampleScooter.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Packs three bytes at a time into 24 bits and writes them as four 6-bit digits. A short last
// group is filled with zero bits and marked with '=': the single byte 0xFF gives v = 0xFF0000,
// digits 63 and 48, so "/w==". Empty input gives an empty string.
std::string Base64(const std::vector<uint8_t>& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                 (i + 2 < in.size() ? in[i + 2] : 0);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    // The third digit holds bits of the second byte and the fourth those of the third, so each
    // becomes '=' when its byte is absent.
    out += i + 1 < in.size() ? k[v >> 6 & 63] : '=';
    out += i + 2 < in.size() ? k[v & 63] : '=';
  }
  return out;
}

// One triangle facing glTF's +Z, with normals and UVs, in a data URI buffer. The pieces can
// be replaced to break it.
struct Triangle {
  std::string version = "2.0";
  // Spliced in just before "scene", so it must be empty or a whole JSON member with its trailing
  // comma.
  std::string extensionsRequired;
  // Node 0 is the scene's only root, so a replacement list needs at least one node. The child
  // gives its pose as a matrix, stored by columns, so 4, 0, 0 in the last four numbers is its
  // translation.
  std::string nodes = R"([{"name": "Tri", "mesh": 0, "translation": [1, 2, 3],
      "rotation": [0, 0.7071068, 0, 0.7071068], "children": [1]},
      {"name": "_Point", "matrix": [1,0,0,0, 0,1,0,0, 0,0,1,0, 4,0,0,1]}])";
  // glTF's primitive mode: 4 is triangles, 1 is lines.
  std::string mode = "4";
  // Json() writes accessors 0 to 3, so a number above 3 refers to nothing.
  int positionAccessor = 0;
  // The index view has 8 bytes, room for four 16-bit indices; a larger count runs past it.
  int indexCount = 3;
  // The triangle has vertices 0 to 2, so a value above 2 points past them.
  uint16_t lastIndex = 2;
  size_t bufferLength = 0;  // 0: the real length

  // Lays the four arrays end to end, then describes them with fixed offsets: positions at 0,
  // normals at 36, UVs at 72, indices at 96, 104 bytes in all. Changing an array's size or the
  // order of the put calls means changing the bufferViews too.
  std::string Json() const {
    std::vector<uint8_t> buf;
    auto put = [&buf](const void* p, size_t n) {
      auto* b = static_cast<const uint8_t*>(p);
      buf.insert(buf.end(), b, b + n);
    };
    float pos[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    float nrm[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    float uv[] = {0, 0, 1, 0, 0, 0.25f};
    // The fourth index is padding that fills the view's 8 bytes; with a count of 3 it is not part
    // of the triangle.
    uint16_t idx[] = {0, 1, lastIndex, 0};
    put(pos, sizeof pos);
    put(nrm, sizeof nrm);
    put(uv, sizeof uv);
    put(idx, sizeof idx);
    size_t len = bufferLength ? bufferLength : buf.size();
    return R"({"asset": {"version": ")" + version + R"("},)" + extensionsRequired +
           R"("scene": 0, "scenes": [{"nodes": [0]}], "nodes": )" + nodes + R"(,
      "meshes": [{"name": "TriMesh", "primitives": [{"attributes": {"POSITION": )" +
           std::to_string(positionAccessor) + R"(, "NORMAL": 1, "TEXCOORD_0": 2},
        "indices": 3, "mode": )" +
           mode + R"(}]}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
        {"bufferView": 3, "componentType": 5123, "count": )" +
           std::to_string(indexCount) + R"(, "type": "SCALAR"}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 36},
        {"buffer": 0, "byteOffset": 72, "byteLength": 24},
        {"buffer": 0, "byteOffset": 96, "byteLength": 8}],
      "buffers": [{"byteLength": )" +
           std::to_string(len) + R"(, "uri": "data:application/octet-stream;base64,)" +
           Base64(buf) + R"("}]})";
  }
};

// Compares by distance, since rotations and mirrored transforms leave small rounding errors.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  return glm::length(a - b) < eps;
}

TEST(ModelImporterTest, GltfIsMirroredIntoTheScenesFrame) {
  auto r = ModelImporter::LoadFromMemory(Bytes(Triangle().Json()), "tri.gltf");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.root->name(), "tri");
  Node* tri = r.root->FindDeep("Tri");
  ASSERT_NE(tri, nullptr);
  // glTF's right is -X: its (1, 2, 3) is (-1, 2, 3) here, and its quarter turn about +Y
  // (taking +Z to its +X) takes +Z to -X here.
  EXPECT_TRUE(Near(tri->position(), {-1, 2, 3}));
  EXPECT_TRUE(Near(tri->forward(), {-1, 0, 0}));
  Node* point = r.root->FindDeep("_Point");
  ASSERT_NE(point, nullptr);
  EXPECT_TRUE(Near(point->localPosition(), {-4, 0, 0}));
  // Checks that the parent's pose and the child's offset are mirrored consistently. In glTF the
  // quarter turn takes (4, 0, 0) to (0, 0, -4), giving (1, 2, -1) in the world, which is (-1, 2,
  // -1) here.
  EXPECT_TRUE(Near(point->position(), tri->TransformPoint({-4, 0, 0})));

  Mesh* mesh = tri->GetComponent<MeshFilter>()->mesh.get();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name, "TriMesh");
  ASSERT_EQ(mesh->vertexCount(), 3);
  EXPECT_TRUE(Near(mesh->vertices()[1], {-1, 0, 0}));
  EXPECT_TRUE(Near(mesh->normals()[0], {0, 0, 1}));
  EXPECT_NEAR(mesh->uv()[2].y, 0.75f, 1e-6f) << "v flipped with the picture rows";
  // The winding makes the face's front the side its normal points to (clockwise fronts).
  const auto& v = mesh->vertices();
  const auto& i = mesh->indices();
  ASSERT_EQ(i.size(), 3u);
  // Mirroring X alone would turn the face round: with the order 0, 1, 2 the edges (-1, 0, 0) and
  // (0, 1, 0) give a cross product of (0, 0, -1), against the normal. With two indices swapped it
  // is (0, 0, 1).
  Vector3 front = glm::cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]);
  EXPECT_GT(glm::dot(front, mesh->normals()[0]), 0.0f);
  // No material: the default lit one.
  auto* mr = tri->GetComponent<MeshRenderer>();
  ASSERT_EQ(mr->sharedMaterials.size(), 1u);
  EXPECT_EQ(mr->sharedMaterials[0]->shader()->name(), "Standard");
}

TEST(ModelImporterTest, NamedEmptyNodesKeepTheirNamesAndWorldPoses) {
  // The same tree made here and through a .glb must agree node by node.
  struct Planned {
    const char* name;
    // Index of an earlier entry in the plan, or -1 for a child of the root. Parents must come
    // first, because the loop looks them up in `made`.
    int parent;
    Vector3 pos;
    Vector3 euler;
    Vector3 scale;
  };
  // The names with outer spaces and with a two-byte UTF-8 letter would no longer be found if the
  // importer trimmed or re-encoded them.
  std::vector<Planned> plan = {
      {"Deck", -1, {0, 0.1f, 0}, {0, 30, 0}, {1, 1, 1}},
      {"_ForkPoint", 0, {0, 0.05f, 0.3f}, {-12, 0, 0}, {1, 1, 1}},
      {" _HeadsetPoint ", 0, {0.02f, 0.2f, 0.31f}, {0, 0, 15}, {2, 2, 2}},
      {"_RearWheel", 0, {0, 0, -0.28f}, {0, 0, 0}, {1, 1, 1}},
      {"Grip \xC3\xA9", 2, {-0.2f, 0.5f, 0}, {10, 20, 30}, {1, 0.5f, 1}},
  };
  GltfBuilder b;
  auto expected = std::make_unique<Node>("expected");
  std::vector<Node*> made;
  for (auto& s : plan) {
    // One quaternion goes into both trees, so the order in which the Euler angles are applied
    // cannot cause a difference.
    Quaternion q = math::FromEuler(s.euler);
    b.AddNode(s.name, -1, s.pos, q, s.scale, s.parent);
    Node* parent = s.parent < 0 ? expected.get() : made[s.parent];
    Node* n = parent->CreateChild(s.name);
    n->SetLocalPosition(s.pos);
    n->SetLocalRotation(q);
    n->SetLocalScale(s.scale);
    made.push_back(n);
  }
  fs::path dir = fs::temp_directory_path() / ("model_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string file = (dir / "points.glb").string();
  ASSERT_TRUE(b.Write(file));
  auto r = ModelImporter::Load(file);
  // Removed before the checks on r, so that a failed one leaves no folder behind.
  fs::remove_all(dir);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.root->name(), "points");
  // Only Deck hangs directly under the root; the other nodes are below it.
  ASSERT_EQ(r.root->childCount(), 1);
  for (size_t k = 0; k < plan.size(); ++k) {
    Node* got = r.root->FindDeep(plan[k].name);
    ASSERT_NE(got, nullptr) << plan[k].name;
    EXPECT_EQ(got->componentCount(), 0) << "empty nodes stay empty";
    // World values also test the chain of parents: the grip's offset (-0.2, 0.5, 0) is doubled by
    // its parent's scale before the rotations apply.
    EXPECT_TRUE(Near(got->position(), made[k]->position())) << plan[k].name;
    EXPECT_TRUE(Near(got->forward(), made[k]->forward())) << plan[k].name;
    // Forward alone would not show a turn about the forward axis, such as the 15 degrees of "
    // _HeadsetPoint ".
    EXPECT_TRUE(Near(got->up(), made[k]->up())) << plan[k].name;
    EXPECT_TRUE(Near(got->lossyScale(), made[k]->lossyScale())) << plan[k].name;
  }
  EXPECT_EQ(r.root->FindDeep("Grip \xC3\xA9")->parent()->name(), " _HeadsetPoint ");
}

TEST(ModelImporterTest, MeshesMaterialsAndTexturesComeAlong) {
  PixelBuffer px;
  px.width = 2;
  px.height = 2;
  px.channels = 4;
  // Four different colours, red, green, blue and white, so that a picture with swapped rows or
  // columns shows at pixel (0, 0): blue would be there after one row flip too many.
  px.data = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  GltfBuilder b;
  int tex = b.AddTexture(ImageCodec::EncodePNG(px), "image/png");
  int red = b.AddMaterial("Paint", Color(0.8f, 0.2f, 0.1f), 0.7f, 0.3f, "", tex);
  int deck = b.AddMaterial("DeckTop", Color(0.5f, 0.5f, 0.5f), 0.0f, 0.9f, "Custom/Deck");
  auto cube = Primitives::Cube(1.0f);
  Mesh two;
  two.name = "TwoParts";
  two.SetVertices(cube->vertices());
  two.SetNormals(cube->normals());
  two.SetUV(cube->uv());
  // 18 indices are six whole triangles, so the cut does not split one.
  std::vector<uint32_t> firstHalf(cube->indices().begin(), cube->indices().begin() + 18);
  std::vector<uint32_t> secondHalf(cube->indices().begin() + 18, cube->indices().end());
  two.AddSubMesh(firstHalf);
  two.AddSubMesh(secondHalf);
  // The materials go by submesh: red for the first half, deck for the second. The order of
  // sharedMaterials below relies on this.
  int mesh = b.AddMesh(two, {red, deck});
  b.AddNode("A", mesh, {1, 0, 0});
  b.AddNode("B", mesh, {-1, 0, 0});
  auto r = ModelImporter::LoadFromMemory(b.GlbBytes(), "parts.glb");
  ASSERT_TRUE(r) << r.error;
  auto* a = r.root->FindDeep("A");
  auto* bb = r.root->FindDeep("B");
  ASSERT_TRUE(a && bb);
  // Compares the pointers, not the contents: two nodes naming the same glTF mesh must get the same
  // Mesh object.
  EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh, bb->GetComponent<MeshFilter>()->mesh)
      << "one mesh, shared";
  Mesh* m = a->GetComponent<MeshFilter>()->mesh.get();
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->subMeshes()[0].indexCount, 18u);
  EXPECT_TRUE(Near(m->bounds().size(), {1, 1, 1}));
  auto& mats = a->GetComponent<MeshRenderer>()->sharedMaterials;
  ASSERT_EQ(mats.size(), 2u);
  EXPECT_EQ(mats[0]->name, "Paint");
  Color c = mats[0]->color();
  EXPECT_NEAR(c.r, 0.8f, 1e-3f);
  EXPECT_NEAR(c.g, 0.2f, 1e-3f);
  EXPECT_NEAR(mats[0]->GetFloat("_Metallic"), 0.7f, 1e-6f);
  EXPECT_NEAR(mats[0]->GetFloat("_Roughness"), 0.3f, 1e-6f);
  auto t = mats[0]->mainTexture();
  ASSERT_TRUE(t);
  // glTF defines base colour pictures as sRGB, so the texture must be marked for that decoding.
  EXPECT_TRUE(t->sRGB());
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(mats[1]->shader()->name(), "Custom/Deck");
  EXPECT_TRUE(mats[1]->HasProperty("_GripTape"));
  // Counts objects, not uses: two nodes show the mesh, yet it is listed once.
  EXPECT_EQ(r.meshes.size(), 1u);
  EXPECT_EQ(r.materials.size(), 2u);
  EXPECT_EQ(r.textures.size(), 1u);
}

TEST(ModelImporterTest, TemplatesInstantiateWithTheirMeshes) {
  RenderTypes::Register();
  auto r = ModelImporter::LoadFromMemory(SampleScooterGlb(), "scooter.glb");
  ASSERT_TRUE(r) << r.error;
  Scene scene;
  Node* copy = Instantiate(*r.root, nullptr);
  ASSERT_NE(copy, nullptr);
  for (const char* name : {"_ForkPoint", "_HeadsetPoint", "_RearWheel", "_FrontWheel",
                           "_LeftGripPoint", "_RightGripPoint", "_MidGripPoint"})
    EXPECT_NE(copy->FindDeep(name), nullptr) << name;
  auto* deck = copy->FindDeep("Deck");
  ASSERT_NE(deck, nullptr);
  // Instantiating copies the nodes but shares the mesh, so both trees must hold the same pointer.
  EXPECT_EQ(deck->GetComponent<MeshFilter>()->mesh,
            r.root->FindDeep("Deck")->GetComponent<MeshFilter>()->mesh);
  EXPECT_EQ(deck->GetComponent<MeshRenderer>()->sharedMaterials.size(), 1u);
}

TEST(ModelImporterTest, GltfReadsItsFilesFromItsFolderOnly) {
  fs::path dir = fs::temp_directory_path() / ("gltf_test_" + std::to_string(::getpid()));
  // The model sits one level down so that "../outside.bin" still lands inside the test's own
  // folder.
  fs::create_directories(dir / "model");
  GltfBuilder b;
  b.AddNode("Solo", b.AddMesh(*Primitives::Cube(), {}));
  std::string file = (dir / "model" / "solo.gltf").string();
  ASSERT_TRUE(b.Write(file));
  // Writing under a .gltf name also puts the buffer in a .bin file beside it, which is the
  // external file this test needs.
  ASSERT_TRUE(fs::exists(dir / "model" / "solo.bin"));
  auto ok = ModelImporter::Load(file);
  EXPECT_TRUE(ok) << ok.error;

  // A file naming a buffer outside its folder is refused, and so is one from memory
  // without a reader.
  std::ifstream in(file);
  // The extra parentheses round the first argument keep this from being parsed as a function
  // declaration.
  std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto at = json.find("solo.bin");
  ASSERT_NE(at, std::string::npos);
  // The outside file really exists with valid contents, so the load below can only fail because of
  // where it lies, not because it is missing.
  fs::copy_file(dir / "model" / "solo.bin", dir / "outside.bin");
  std::string escaping = json;
  // 8 is the length of "solo.bin".
  escaping.replace(at, 8, "../outside.bin");
  std::string bad = (dir / "model" / "escape.gltf").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(bad) << escaping;
  LogCapture log;
  auto refused = ModelImporter::Load(bad);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("\"../outside.bin\", outside its folder"), std::string::npos)
      << refused.error;
  // The same JSON loaded from disk above; the lack of a reader is what makes it fail here.
  auto noReader = ModelImporter::LoadFromMemory(Bytes(json), "solo.gltf");
  EXPECT_FALSE(noReader);
  EXPECT_NE(noReader.error.find("solo.bin"), std::string::npos) << noReader.error;
  fs::remove_all(dir);
}

// One bad input: `label` names the case when a check fails, and `says` is text the error must
// contain.
struct BrokenCase {
  const char* label;
  std::vector<uint8_t> bytes;
  const char* says;
};

// A file that cannot be opened gives no bytes. The picture case would then fail its message check,
// so a missing test file does not go unnoticed.
std::vector<uint8_t> FileBytes(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

TEST(ModelImporterTest, BrokenFilesFailWithOneClearMessage) {
  auto glb = SampleScooterGlb();
  auto truncated = glb;
  // The header is kept as it was and still gives the full length, twice what is left.
  truncated.resize(glb.size() / 2);
  auto lying = glb;  // the header claims more bytes than there are
  uint32_t big = 0x7fffff00;
  // A GLB header is the magic, the version and the total length, four bytes each, so the length
  // starts at byte 8.
  std::memcpy(lying.data() + 8, &big, 4);
  Triangle wrongAccessor, pastVertex, cycle, extension, lines, version, shortBuffer;
  wrongAccessor.positionAccessor = 9;
  pastVertex.lastIndex = 7;
  // Each node is the other's child, so following children from node 0 would never end.
  cycle.nodes = R"([{"name": "a", "children": [1]}, {"name": "b", "children": [0]}])";
  extension.extensionsRequired = R"("extensionsRequired": ["KHR_draco_mesh_compression"],)";
  lines.mode = "1";
  version.version = "1.0";
  // 40 indices of two bytes need 80 bytes. Starting at 96 they would end at 176, beyond both the
  // 8-byte view and the 104-byte buffer.
  shortBuffer.indexCount = 40;

  std::vector<BrokenCase> cases = {
      {"empty", {}, "the file is empty"},
      {"not glTF", Bytes("hello, I am not a model"), ""},
      {"truncated glb", truncated, ""},
      {"glb length lies", lying, ""},
      {"missing accessor", Bytes(wrongAccessor.Json()), "accessor"},
      {"index past the vertices", Bytes(pastVertex.Json()), "index past its last vertex"},
      {"node cycle", Bytes(cycle.Json()), "node"},
      {"required extension", Bytes(extension.Json()), "KHR_draco_mesh_compression"},
      {"lines", Bytes(lines.Json()), "points or lines"},
      {"old version", Bytes(version.Json()), "version"},
      {"indices past the buffer", Bytes(shortBuffer.Json()), ""},
      // Found by fuzzing: the picture's view claims more bytes than its buffer holds.
      {"picture past its buffer", FileBytes(MODEL_TESTDATA "/picture_view_outside_buffer.glb"),
       "picture 0 lies outside its buffer"},
  };
  for (auto& c : cases) {
    // A new capture for each case, so the error count below covers one load.
    LogCapture log;
    // The JSON cases go in under a .glb name too: bytes that are not a GLB are read as JSON, and
    // the messages keep one prefix.
    auto r = ModelImporter::LoadFromMemory(c.bytes, "part.glb");
    EXPECT_FALSE(r) << c.label;
    EXPECT_EQ(r.root, nullptr) << c.label;
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(r.error.rfind("Cannot load model \"part.glb\": ", 0), 0u)
        << c.label << ": " << r.error;
    // More than five characters must follow the prefix, so a bare prefix with no reason fails.
    EXPECT_GT(r.error.size(), std::string("Cannot load model \"part.glb\": ").size() + 5)
        << c.label;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.label << ": " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.label << ": one line";
    int errors = 0;
    // Each comparison adds 1 or 0. Exactly one error line is wanted, so a failure is neither
    // silent nor reported twice.
    for (auto& line : log.Lines()) errors += line.level == Log::Level::Error;
    EXPECT_EQ(errors, 1) << c.label;
    EXPECT_TRUE(log.Contains(r.error)) << c.label;
  }
  auto missing = ModelImporter::Load("/no/such/dir/deck.glb");
  EXPECT_FALSE(missing);
  // Load puts the path in the message as it was given, not just the file name.
  EXPECT_EQ(missing.error,
            "Cannot load model \"/no/such/dir/deck.glb\": the file cannot be opened");
}

}  // namespace
}  // namespace engine
