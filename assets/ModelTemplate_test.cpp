// Template files inside a downloaded bundle read only the bundle's own entries.
#include "assets/ModelTemplate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Files.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;

// Packs `product` as "product.json" and, unless it is empty, `part` as "part.json". Null when the
// writer fails, so callers assert the result first. The name "deck1" shows up in the error
// messages checked below.
std::unique_ptr<engine::AssetBundle> Bundle(const std::string& product, const std::string& part) {
  engine::BundleWriter w;
  w.Add("product.json", product);
  if (!part.empty()) w.Add("part.json", part);
  auto bytes = w.Finish();
  return bytes ? engine::AssetBundle::LoadFromMemory(*bytes, "deck1") : nullptr;
}

struct ModelTemplateTest : ::testing::Test {
  // The process id keeps test runs that overlap on one machine out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("model-template-test-" + std::to_string(::getpid()));
  void SetUp() override {
    // Must come before the first LoadAsset<ModelTemplate>; repeating it for each test has no
    // effect.
    ModelTemplate::RegisterKind();
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ModelTemplateTest, AnIncludedTemplateComesFromTheBundle) {
  auto bundle = Bundle(R"({"nodes": [{"name": "Deck", "children": [{"include": "part.json"}]}]})",
                       R"({"nodes": [{"name": "Part"}]})");
  ASSERT_TRUE(bundle);
  auto* model = bundle->LoadAsset<ModelTemplate>("product");
  ASSERT_TRUE(model);
  ASSERT_EQ(model->root->childCount(), 1);
  EXPECT_EQ(model->root->GetChild(0)->name(), "Part");
}

TEST_F(ModelTemplateTest, LocalFilesNamedByABundleAreNeverRead) {
  // A readable template and data file on the local disk, named by absolute and climbing paths,
  // and a device that never ends.
  std::string local = (dir / "local.json").string();
  // Valid content on purpose: if the file were read, the load would succeed and the null check
  // below would fail.
  ASSERT_TRUE(engine::Files::WriteAllBytes(local, R"({"nodes": [{"name": "Local"}]})"));
  std::string objects = (dir / "objects.json").string();
  ASSERT_TRUE(engine::Files::WriteAllBytes(objects, R"({"objects": []})"));
  const std::string named[] = {
      R"({"nodes": [{"name": "Deck", "children": [{"include": ")" + local + R"("}]}]})",
      R"({"nodes": [{"name": "Deck", "children": [{"include": "../../)" + local + R"("}]}]})",
      R"({"import": [")" + objects + R"("], "nodes": [{"name": "Deck"}]})",
      R"({"nodes": [{"name": "Deck", "children": [{"include": "/dev/zero"}]}]})",
  };
  for (const std::string& product : named) {
    // A fresh capture per case, so a message from one template cannot satisfy the check for the
    // next.
    engine::LogCapture log;
    // Without a "part.json" the bundle holds just the template, and no named file can be found in
    // it.
    auto bundle = Bundle(product, "");
    ASSERT_TRUE(bundle) << product;
    EXPECT_EQ(bundle->LoadAsset<ModelTemplate>("product"), nullptr) << product;
    // A null result could have other causes; the message shows that the lookup went to the bundle.
    EXPECT_TRUE(log.ContainsPart("bundle deck1 has no file")) << product;
  }
}

}  // namespace
}  // namespace scooter
