// The generated model folders (build output) against the catalogue: every model the products
// document names is there, loads as glTF, carries the attach points of its part type, and
// its template file names only nodes, materials and pictures that exist.
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"
#include "engine/render/ImageCodec.h"

namespace {

// Product category number to the kind of part its model is. The two tests that walk the
// catalogue's models skip any product whose category is not a key here, so a category added to
// this table makes the models of its products required at once.
const std::map<int, std::string> kKinds = {{22, "deck"},  {23, "fork"},    {42, "wheels"},
                                           {43, "bar"},   {45, "clamp"},   {47, "headset"},
                                           {48, "grips"}, {49, "griptape"}};

// Attach points by kind of part. A kind without an entry, such as "clamp" or "grips", has no
// points to check. The wheels have none either, but the first test looks for their two root nodes
// by name.
const std::map<std::string, std::vector<std::string>> kPoints = {
    {"deck", {"_ForkPoint", "_HeadsetPoint", "_RearWheel"}},
    {"fork", {"_FrontWheel"}},
    {"headset", {"_ClampPoint"}},
    {"bar", {"_LeftGripPoint", "_RightGripPoint", "_MidGripPoint"}}};

// A parsed model with the names of its nodes and materials. The sets drop duplicates, so they tell
// whether a name occurs, not how often.
struct Loaded {
  tinygltf::Model model;
  std::set<std::string> nodes, materials;
};

// Adds names without clearing the sets, so each model needs a fresh Loaded. The result is true in
// every case, which lets both loaders end with this call.
bool Index(Loaded& out) {
  for (const auto& n : out.model.nodes) out.nodes.insert(n.name);
  for (const auto& m : out.model.materials) out.materials.insert(m.name);
  return true;
}

// The same as Load for a model already in memory, as it is read out of a bundle. On failure the
// parser's message is left in error; its warnings are dropped.
bool LoadBytes(const std::string& bytes, Loaded& out, std::string& error) {
  tinygltf::TinyGLTF gltf;
  std::string warning;
  if (!gltf.LoadBinaryFromMemory(&out.model, &error, &warning,
                                 reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned>(bytes.size()))) {
    return false;
  }
  return Index(out);
}

bool Load(const std::string& path, Loaded& out, std::string& error) {
  tinygltf::TinyGLTF gltf;
  std::string warning;
  if (!gltf.LoadBinaryFromFile(&out.model, &error, &warning, path)) return false;
  return Index(out);
}

// Every node reference ({"node": ...}, "find"), data object use ("$id") and picture in a
// template, by kind.
void Collect(const engine::JsonNode& n, std::multimap<std::string, std::string>& out) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: "$m1" is kept as object "m1", while "a$m1" is passed over.
  if (n.IsString() && n.AsString().rfind("$", 0) == 0)
    out.emplace("object", n.AsString().substr(1));
  if (n.IsObject()) {
    // These keys count at any depth. Their values are visited again by the recursion below, where
    // a string without a leading "$" adds nothing.
    for (const char* k : {"node", "find", "picture"}) {
      if (n.Has(k)) out.emplace(k, n.GetString(k));
    }
  }
  if (n.IsObject() || n.IsArray()) {
    for (const auto& e : n.Elements()) Collect(e, out);
  }
}

// Checks one template against the model beside it. An ASSERT in here leaves only this function, so
// the calling test goes on with its next model. A productId of 0 stands for a part that is not a
// product and skips the component check.
void CheckTemplate(const std::string& folder, const std::string& stem, const Loaded& glb,
                   int productId) {
  auto text = engine::Files::ReadAllBytes(folder + "/" + stem + ".json");
  ASSERT_TRUE(text) << stem << ".json";
  auto doc = engine::JsonDocument::Parse(*text);
  ASSERT_NE(doc, nullptr);
  // Has to hold before At(0) below is used.
  ASSERT_EQ(doc->root()["nodes"].Size(), 1u) << "a template is one node";
  auto root = doc->root()["nodes"].At(0);
  // The root node carries the file's stem as its name, "product" for a catalogue model or, say,
  // "default_deck" for a default part.
  EXPECT_EQ(root.GetString("name"), stem);
  EXPECT_EQ(root.GetString("model"), stem + ".glb");
  if (productId) {
    EXPECT_EQ(root["components"].At(0).GetString("type"), "ABProductData");
    EXPECT_EQ(root["components"].At(0).GetInt("id"), productId);
  }
  // The variants' materials: data objects copying materials of the model.
  std::set<std::string> objects;
  for (const auto& o : doc->root()["objects"].Elements()) {
    EXPECT_EQ(o.GetString("type"), "Material");
    EXPECT_TRUE(glb.materials.count(o.GetString("name"))) << o.GetString("name");
    // The ids must all be gathered before the references are checked, since a "$id" counts as
    // valid only if it is in this set.
    objects.insert(o.GetString("id"));
  }
  std::multimap<std::string, std::string> refs;
  // Starts at the document's root, so references inside the data objects are checked as well as
  // those in the node tree.
  Collect(doc->root(), refs);
  for (const auto& [kind, value] : refs) {
    if (kind == "node" || kind == "find") {
      // A path from the component's node: "." or a node of the model.
      if (value != ".") {
        EXPECT_TRUE(glb.nodes.count(value)) << value;
      }
    } else if (kind == "object") {
      EXPECT_TRUE(objects.count(value)) << value;
    } else {
      // Pictures are named relative to the template's own folder.
      EXPECT_TRUE(engine::Files::Exists(folder + "/" + value)) << value;
    }
  }
}

TEST(ModelFiles, EveryCatalogueModelIsBuiltWithItsAttachPoints) {
  auto text = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/products_new.json");
  ASSERT_TRUE(text);
  auto doc = engine::JsonDocument::Parse(*text);
  ASSERT_NE(doc, nullptr);
  int models = 0;
  for (const auto& p : doc->root()["products"].Elements()) {
    std::string model = p.GetString("model");
    auto kind = kKinds.find(p.GetInt("category"));
    // A product with no model, with the placeholder "fake", or of a category outside kKinds has no
    // folder to look for.
    if (!p.Has("model") || model == "fake" || model.empty() || kind == kKinds.end()) continue;
    SCOPED_TRACE(model);
    std::string folder = std::string(CONTENT_BUILD_DIR) + "/models/" + model;
    Loaded glb;
    std::string error;
    // A model that does not load ends the whole test, so the models after it go unchecked in that
    // run. A missing attach point is only recorded and the loop continues.
    ASSERT_TRUE(Load(folder + "/product.glb", glb, error)) << error;
    auto points = kPoints.find(kind->second);
    if (points != kPoints.end()) {
      for (const auto& name : points->second) EXPECT_TRUE(glb.nodes.count(name)) << name;
    }
    if (kind->second == "wheels") {
      // "Front" and "Rear" are roots of the model, so direct children of the template.
      std::set<std::string> roots;
      // A glTF scene lists its root nodes by index. A "Front" nested under another node would be
      // in glb.nodes but not in this set, so it would fail.
      for (int r : glb.model.scenes[0].nodes) roots.insert(glb.model.nodes[r].name);
      EXPECT_TRUE(roots.count("Front") && roots.count("Rear"));
    }
    CheckTemplate(folder, "product", glb, p.GetInt("id"));
    ++models;
  }
  // Without a lower bound the test would pass if the filter above skipped every product. The
  // comparison is strict, so at least 81 models are needed.
  EXPECT_GT(models, 80);
}

// The store the asset server serves: the manifest bundle lists one bundle per catalogue model,
// under the model's name in lower case, holding the model "product" with its attach points.
TEST(ModelFiles, EveryCatalogueModelIsInTheBundleStore) {
  std::string store = std::string(CONTENT_STORE_DIR) + "/AB_2020/AssetBundles/Android/";
  std::string error;
  // The manifest sits in a bundle named after its folder, "Android", and has to be read first
  // because each model's hash is looked up in it.
  auto manifestBundle = engine::AssetBundle::LoadFromFile(store + "Android", &error);
  ASSERT_TRUE(manifestBundle) << error;
  auto text = manifestBundle->ReadBytes(engine::AssetBundleManifest::kAssetName);
  ASSERT_TRUE(text);
  auto manifest = engine::AssetBundleManifest::Parse(*text, &error);
  ASSERT_TRUE(manifest) << error;

  auto products = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/products_new.json");
  ASSERT_TRUE(products);
  auto doc = engine::JsonDocument::Parse(*products);
  ASSERT_NE(doc, nullptr);
  size_t models = 0;
  for (const auto& p : doc->root()["products"].Elements()) {
    std::string model = p.GetString("model");
    auto kind = kKinds.find(p.GetInt("category"));
    if (!p.Has("model") || model == "fake" || model.empty() || kind == kKinds.end()) continue;
    SCOPED_TRACE(model);
    ++models;
    // A default Hash128 is taken to mean that the manifest does not list the name.
    EXPECT_NE(manifest->GetAssetBundleHash(model), engine::Hash128{}) << "listed with its hash";
    auto bundle = engine::AssetBundle::LoadFromFile(store + model, &error);
    ASSERT_TRUE(bundle) << error;
    // Ties the bundle on disk to the manifest: a bundle rebuilt with other content fails until the
    // manifest is rebuilt with it.
    EXPECT_EQ(bundle->contentHash(), manifest->GetAssetBundleHash(model));
    EXPECT_TRUE(bundle->Contains("product.json"));
    auto glb = bundle->ReadBytes("product.glb");
    ASSERT_TRUE(glb);
    Loaded loaded;
    ASSERT_TRUE(LoadBytes(*glb, loaded, error)) << error;
    auto points = kPoints.find(kind->second);
    if (points != kPoints.end()) {
      for (const auto& name : points->second) EXPECT_TRUE(loaded.nodes.count(name)) << name;
    }
  }
  // The loop proves that no model lacks a bundle; this equality also catches bundles left over
  // from models no longer in the catalogue. The count rises once per product, so each product
  // needs a model of its own.
  EXPECT_EQ(manifest->GetAllAssetBundles().size(), models) << "one bundle per model, no more";
}

// The picture store: a 512 x 512 JPEG per product, showing something on the background.
TEST(ModelFiles, EveryProductHasItsPicture) {
  auto products = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/products_new.json");
  ASSERT_TRUE(products);
  auto doc = engine::JsonDocument::Parse(*products);
  ASSERT_NE(doc, nullptr);
  // No filter here: products without a model, or with the "fake" one, need a picture too.
  for (const auto& p : doc->root()["products"].Elements()) {
    std::string path = std::string(CONTENT_STORE_DIR) + "/images/products/" +
                       std::to_string(p.GetInt("id")) + ".jpg";
    SCOPED_TRACE(path);
    auto bytes = engine::Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes);
    // Guards the reads of the first two bytes below.
    ASSERT_GE(bytes->size(), 3u);
    // The cast matters where char is signed: 0xFF would otherwise compare as -1 and not as 255.
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0xFF) << "a JPEG file";
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0xD8);
    auto pixels = engine::ImageCodec::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 512);
    EXPECT_EQ(pixels->height, 512);
    // The corner is the neutral background; a good part of the picture is the product.
    const uint8_t* corner = pixels->At(0, 0);
    int differing = 0;
    // Every fourth pixel both ways gives 128 x 128 = 16384 samples of a 512 x 512 picture.
    for (int y = 0; y < pixels->height; y += 4) {
      for (int x = 0; x < pixels->width; x += 4) {
        const uint8_t* px = pixels->At(x, y);
        int d =
            std::abs(px[0] - corner[0]) + std::abs(px[1] - corner[1]) + std::abs(px[2] - corner[2]);
        // The three channel differences are summed. A pixel 13 off in each channel gives 39 and
        // still passes as background; 14 off gives 42 and counts as product.
        differing += d > 40;
      }
    }
    // The division is in whole numbers: 16384 / 50 is 327, so 328 differing samples are enough.
    EXPECT_GT(differing, 128 * 128 / 50) << "at least 2 % of the picture shows the product";
  }
}

// Models packaged with the app lie at "prefabs/NAME/product", the same files as their bundle's.
TEST(ModelFiles, PackagedModelsAreTheBundlesModels) {
  std::string list = CONTENT_PREFABS;
  int count = 0;
  for (size_t start = 0; start < list.size();) {
    // For the last name find returns npos, which min cuts to the list's length. With "a,bc" the
    // first round takes "a" and moves start to 2; the second takes "bc" and moves start to 5, past
    // the end. A trailing comma yields no empty name.
    size_t comma = std::min(list.find(',', start), list.size());
    std::string name = list.substr(start, comma - start);
    start = comma + 1;
    SCOPED_TRACE(name);
    for (const char* file : {"product.glb", "product.json"}) {
      auto packaged = engine::Files::ReadAllBytes(std::string(CONTENT_BUILD_DIR) + "/prefabs/" +
                                                  name + "/" + file);
      auto model = engine::Files::ReadAllBytes(std::string(CONTENT_BUILD_DIR) + "/models/" + name +
                                               "/" + file);
      // Both files must exist before they are dereferenced for the byte-by-byte comparison.
      ASSERT_TRUE(packaged && model) << file;
      EXPECT_EQ(*packaged, *model) << file;
    }
    ++count;
  }
  // Also fails for an empty list, where the loop never runs.
  EXPECT_GE(count, 2);
}

TEST(ModelFiles, TheDefaultPartsAndShadowsAreBuilt) {
  std::string folder = std::string(CONTENT_BUILD_DIR) + "/defaults";
  // File stem to kind of part. The shadows have an empty kind, which kPoints does not hold, so no
  // attach points are asked of them.
  const std::map<std::string, std::string> parts = {
      {"default_deck", "deck"},       {"default_fork", "fork"},   {"default_wheel", "wheels"},
      {"default_headset", "headset"}, {"default_clamp", "clamp"}, {"default_handlebar", "bar"},
      {"default_grips", "grips"},     {"shadow_deck", ""},        {"shadow_front_wheel", ""},
      {"shadow_rear_wheel", ""}};
  for (const auto& [stem, kind] : parts) {
    SCOPED_TRACE(stem);
    Loaded glb;
    std::string error;
    ASSERT_TRUE(Load(folder + "/" + stem + ".glb", glb, error)) << error;
    auto points = kPoints.find(kind);
    if (points != kPoints.end()) {
      for (const auto& name : points->second) EXPECT_TRUE(glb.nodes.count(name)) << name;
    }
    CheckTemplate(folder, stem, glb, 0);
  }
  // The default griptape is a picture rather than a model, so its presence is all there is to
  // check.
  EXPECT_TRUE(engine::Files::Exists(folder + "/default_griptape.png"));

  // The files are in glTF's frame, where the scooter's left is +X: the importer mirrors X
  // into the scene's frame (right +X).
  Loaded bar;
  std::string error;
  ASSERT_TRUE(Load(folder + "/default_handlebar.glb", bar, error)) << error;
  for (const auto& n : bar.model.nodes) {
    // If no node had this name the loop would check nothing, but the point's presence is already
    // tested above through the "bar" entry of kPoints.
    if (n.name == "_LeftGripPoint") {
      // tinygltf leaves translation empty when the node gives none, so the size is checked before
      // the X value is read.
      ASSERT_EQ(n.translation.size(), 3u);
      EXPECT_GT(n.translation[0], 0.2);
    }
  }
}

}  // namespace
