/*
 * Runs BundleBuilder on a small source tree in a temporary folder and inspects the store it
 * writes. The fixture makes a fresh tree for each test, with two valid bundles, a hidden file and
 * a file outside any folder. The tests reopen the results through AssetBundle, compare whole
 * stores byte for byte, or add a clashing name and check the error.
 */
#include "engine/bundles/BundleBuilder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/device/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // build reads them.
  std::ofstream(p, std::ios::binary) << bytes;
}

// An unreadable file gives a marker text, so a comparison with a real file fails visibly instead
// of throwing.
std::string Read(const fs::path& p) { return Files::ReadAllBytes(p.string()).value_or("<none>"); }

class BundleBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and remove_all clears
    // what an earlier run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("bundle_builder_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    src_ = dir_ / "models";
    Write(src_ / "deck1" / "product.json", R"({"name": "deck1"})");
    // The capital letters here and in "Decks/Blue" check that asset and bundle names come out in
    // lower case.
    Write(src_ / "deck1" / "Product.glb", std::string(5000, '\x01'));
    Write(src_ / "Decks" / "Blue" / "product.json", R"({"name": "blue"})");
    Write(src_ / "Decks" / "Blue" / "grip.png", "PNG bytes");
    Write(src_ / "deck1" / ".DS_Store", "junk");
    Write(src_ / "README.txt", "not a bundle");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_, src_;
};

TEST_F(BundleBuilderTest, MakesBundlesAndTheManifestInTheStoreLayout) {
  BundleBuilder::Report report;
  std::string error;
  ASSERT_TRUE(BundleBuilder::Build(src_.string(), (dir_ / "out").string(), {}, &report, &error))
      << error;
  // The order is by bytes: "deck1" and "decks/blue" first differ at '1' and 's', and '1' sorts
  // lower. The hidden .DS_Store causes no warning, unlike README.txt.
  EXPECT_EQ(report.bundles, (std::vector<std::string>{"deck1", "decks/blue"}));
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_EQ(report.warnings[0], "not in any bundle: README.txt");

  fs::path store = dir_ / "out" / "Android";
  for (const char* f : {"Android", "Android.manifest", "deck1", "deck1.manifest", "decks/blue",
                        "decks/blue.manifest"})
    EXPECT_TRUE(fs::is_regular_file(store / f)) << f;

  auto deck = AssetBundle::LoadFromFile((store / "deck1").string(), &error);
  ASSERT_TRUE(deck) << error;
  EXPECT_EQ(deck->GetAllAssetNames(), (std::vector<std::string>{"product.glb", "product.json"}));
  EXPECT_EQ(deck->ReadBytes("product.glb"), std::string(5000, '\x01'));
  auto blue = AssetBundle::LoadFromFile((store / "decks/blue").string());
  ASSERT_TRUE(blue);

  auto manifestBundle = AssetBundle::LoadFromFile((store / "Android").string(), &error);
  ASSERT_TRUE(manifestBundle) << error;
  // This name keeps its capitals because the builder adds it directly, without the lower-casing
  // applied to source files.
  EXPECT_EQ(manifestBundle->GetAllAssetNames(), (std::vector<std::string>{"AssetBundleManifest"}));
  auto* manifest = manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->GetAllAssetBundles(), report.bundles);
  // The manifest's hashes were taken from the writer, while these are computed from the reopened
  // files, so the two sides check each other.
  EXPECT_EQ(manifest->GetAssetBundleHash("deck1"), deck->contentHash());
  EXPECT_EQ(manifest->GetAssetBundleHash("decks/blue"), blue->contentHash());
  EXPECT_TRUE(manifest->GetAssetBundleHash("readme").IsZero());

  std::string text = Read(store / "deck1.manifest");
  EXPECT_NE(text.find("Bundle: deck1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Hash: " + deck->contentHash().ToString() + "\n"), std::string::npos);
  EXPECT_NE(text.find("Assets:\n- product.glb\n- product.json\n"), std::string::npos) << text;
}

TEST_F(BundleBuilderTest, BuildsAreReproducible) {
  // Null is accepted for both the report and the error.
  ASSERT_TRUE(BundleBuilder::Build(src_.string(), (dir_ / "a").string(), {}, nullptr, nullptr));
  // Later timestamps on the sources change nothing.
  fs::last_write_time(
      src_ / "deck1" / "product.json",
      fs::last_write_time(src_ / "deck1" / "product.json") + std::chrono::hours(30));
  ASSERT_TRUE(BundleBuilder::Build(src_.string(), (dir_ / "b").string(), {}, nullptr, nullptr));
  // The count guards against a walk that finds nothing and so passes without comparing. Six files
  // are expected: deck1, decks/blue and Android, each with its .manifest.
  int compared = 0;
  for (auto& e : fs::recursive_directory_iterator(dir_ / "a")) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), dir_ / "a");
    EXPECT_EQ(Read(e.path()), Read(dir_ / "b" / rel)) << rel;
    ++compared;
  }
  EXPECT_EQ(compared, 6);

  // A changed asset changes its own bundle and the manifest, nothing else.
  Write(src_ / "Decks" / "Blue" / "grip.png", "other PNG bytes");
  // The third store is compared with the first, built before grip.png changed. The manifest bundle
  // must differ because it holds the new hash of decks/blue.
  ASSERT_TRUE(BundleBuilder::Build(src_.string(), (dir_ / "c").string(), {}, nullptr, nullptr));
  EXPECT_EQ(Read(dir_ / "a/Android/deck1"), Read(dir_ / "c/Android/deck1"));
  EXPECT_NE(Read(dir_ / "a/Android/decks/blue"), Read(dir_ / "c/Android/decks/blue"));
  EXPECT_NE(Read(dir_ / "a/Android/Android"), Read(dir_ / "c/Android/Android"));
}

TEST_F(BundleBuilderTest, RefusesNameClashes) {
  std::string error;
  // This needs a file system that tells case apart, so that DECK1 and deck1 are two folders.
  Write(src_ / "DECK1" / "product.json", "{}");
  EXPECT_FALSE(BundleBuilder::Build(src_.string(), (dir_ / "out").string(), {}, nullptr, &error));
  EXPECT_NE(error.find("same bundle name \"deck1\""), std::string::npos) << error;
  // Each clash is removed before the next is added, as a build stops at its first error and a
  // leftover could hide the one being tested.
  fs::remove_all(src_ / "DECK1");

  Write(src_ / "deck1" / "PRODUCT.json", "{}");
  EXPECT_FALSE(BundleBuilder::Build(src_.string(), (dir_ / "out").string(), {}, nullptr, &error));
  EXPECT_NE(error.find("two assets named \"product.json\""), std::string::npos) << error;
  fs::remove(src_ / "deck1" / "PRODUCT.json");

  // The default platform is "Android", so this folder matches the manifest bundle's name once case
  // is ignored.
  Write(src_ / "android" / "x.json", "{}");
  EXPECT_FALSE(BundleBuilder::Build(src_.string(), (dir_ / "out").string(), {}, nullptr, &error));
  EXPECT_NE(error.find("manifest bundle"), std::string::npos) << error;

  // A source folder that doesn't exist is an error and not an empty store.
  EXPECT_FALSE(
      BundleBuilder::Build((dir_ / "none").string(), (dir_ / "out").string(), {}, nullptr, &error));
}

}  // namespace
}  // namespace engine
