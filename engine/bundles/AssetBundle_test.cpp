/*
 * Checks opening, reading, hashing, typed extraction and unloading of bundles held in memory.
 * Well-formed archives come from BundleWriter, while RawZip calls libzip directly to produce entry
 * names and orders chosen by the test. Both results go through AssetBundle::LoadFromMemory, which
 * either gives a bundle or an error text that the tests search for the expected reason. Size
 * limits and registered kinds are static state of AssetBundle, so they reach beyond the bundle at
 * hand.
 */
#include "engine/bundles/AssetBundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
namespace {

// A zip with whatever entry names it is given, as a hostile archive would be made.
std::string RawZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
  // zip_close releases the source it wrote to; this extra reference keeps the finished archive
  // readable until zip_source_free below.
  zip_source_keep(out);
  for (auto& [name, bytes] : entries) {
    // The final 0 leaves the bytes owned by the caller: libzip reads them during zip_close, so
    // `entries` must stay alive until then.
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_RAW);
  }
  zip_close(za);
  // The size is known only after zip_close has written the archive, so the result string is sized
  // from a stat taken afterwards.
  zip_stat_t st;
  zip_source_stat(out, &st);
  std::string result(st.size, '\0');
  zip_source_open(out);
  zip_source_read(out, result.data(), st.size);
  zip_source_close(out);
  zip_source_free(out);
  return result;
}

// The shared sample holds 18, 3000 and 3 bytes of assets, 3021 in all; the size limit test depends
// on these numbers.
std::string Deck1() {
  BundleWriter w;
  w.Add("product.json", R"({"name": "Deck 1"})");
  w.Add("product.glb", std::string(3000, 'g'));
  w.Add("textures/grip.png", "PNG");
  return *w.Finish();
}

TEST(AssetBundleTest, ListsAndReadsItsAssets) {
  std::string error;
  auto b = AssetBundle::LoadFromMemory(Deck1(), "deck1", &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->name(), "deck1");
  EXPECT_EQ(b->GetAllAssetNames(),
            (std::vector<std::string>{"product.glb", "product.json", "textures/grip.png"}));
  // Lookup takes three forms: the full entry name, the file name, and the file name without
  // extension, in any case. "grip" therefore finds textures/grip.png, but "deck" is the beginning
  // of the bundle's name and not an asset.
  EXPECT_TRUE(b->Contains("Product.JSON"));
  EXPECT_TRUE(b->Contains("grip"));
  EXPECT_TRUE(b->Contains("textures/grip.png"));
  EXPECT_FALSE(b->Contains("deck"));
  EXPECT_EQ(b->ReadBytes("product.json"), R"({"name": "Deck 1"})");
  EXPECT_EQ(b->ReadBytes("product.glb"), std::string(3000, 'g'));
  EXPECT_FALSE(b->ReadBytes("missing").has_value());
}

TEST(AssetBundleTest, RefusesHostileAndDamagedArchives) {
  std::string good = Deck1();
  std::string flipped = good;
  // The first match is the name in the entry's own header, ahead of the directory at the archive's
  // end. The name has 11 characters, so offset 20 lands 9 bytes after it. XOR with a nonzero value
  // is certain to change the byte.
  flipped[good.find("product.glb") + 20] ^= 0x55;  // inside the compressed data of an entry
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;  // part of the error
  };
  // Each case names the reason it expects, so an archive refused for some other cause still fails
  // the test. The last case has names that differ only in case, which a lookup that ignores case
  // could not tell apart.
  Case cases[] = {
      {"random bytes", std::string(500, 'x'), "not a readable archive"},
      {"empty", "", "not a readable archive"},
      {"truncated", good.substr(0, good.size() / 2), "not a readable archive"},
      {"damaged data", flipped, "damaged"},
      {"parent folder", RawZip({{"../x", "evil"}}), "leaves its folder"},
      {"deeper parent", RawZip({{"models/../../x", "evil"}}), "leaves its folder"},
      {"absolute", RawZip({{"/etc/x", "evil"}}), "absolute"},
      {"backslash", RawZip({{"..\\x", "evil"}}), "backslash"},
      {"drive", RawZip({{"C:x", "evil"}}), "drive letter"},
      {"same name twice", RawZip({{"a.json", "1"}, {"A.json", "2"}}), "two entries"},
  };
  for (auto& c : cases) {
    std::string error;
    auto b = AssetBundle::LoadFromMemory(c.bytes, "hostile", &error);
    EXPECT_FALSE(b) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AssetBundleTest, RefusesOversizedEntries) {
  // Limits are shared by every bundle in the process, so the old ones are saved here and put back
  // before the last check. The checks in between use EXPECT, which carries on after a failure and
  // so still reaches the restore.
  AssetBundle::Limits saved = AssetBundle::limits();
  AssetBundle::Limits small = saved;
  // One byte below the 3000 of product.glb, so that entry alone breaks the limit.
  small.maxEntryBytes = 2999;
  AssetBundle::SetLimits(small);
  std::string error;
  EXPECT_FALSE(AssetBundle::LoadFromMemory(Deck1(), "deck1", &error));
  EXPECT_NE(error.find("\"product.glb\" is larger than 2999 bytes"), std::string::npos) << error;
  // An entry of exactly the limit is accepted, which leaves the total as the only thing wrong:
  // 3021 bytes against 3010.
  small.maxEntryBytes = 3000;
  small.maxTotalBytes = 3010;
  AssetBundle::SetLimits(small);
  EXPECT_FALSE(AssetBundle::LoadFromMemory(Deck1(), "deck1", &error));
  EXPECT_NE(error.find("larger than 3010"), std::string::npos) << error;
  AssetBundle::SetLimits(saved);
  EXPECT_TRUE(AssetBundle::LoadFromMemory(Deck1(), "deck1"));
}

TEST(AssetBundleTest, ContentHashFollowsTheAssetsNotTheArchive) {
  BundleWriter w;
  w.Add("product.json", R"({"name": "Deck 1"})");
  w.Add("product.glb", std::string(3000, 'g'));
  w.Add("textures/grip.png", "PNG");
  auto b = AssetBundle::LoadFromMemory(Deck1(), "deck1");
  ASSERT_TRUE(b);
  // The writer gives its hash without Finish being called, and it must equal the one computed from
  // the opened archive.
  EXPECT_EQ(b->contentHash(), w.ContentHash());
  // The same assets stored without compression and in another order: same hash.
  auto raw = AssetBundle::LoadFromMemory(RawZip({{"textures/grip.png", "PNG"},
                                                 {"product.glb", std::string(3000, 'g')},
                                                 {"product.json", R"({"name": "Deck 1"})"}}),
                                         "deck1");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->contentHash(), b->contentHash());
  // An empty asset adds no bytes, so the hash can differ only because names count as well.
  w.Add("extra.txt", "");
  EXPECT_NE(w.ContentHash(), b->contentHash());
}

struct TextAsset {
  std::string text;
};

// A stand-in for a model template: an engine object handed out by handle.
std::unique_ptr<Node> ExtractTemplate(const AssetBundle& b, const std::string& entry,
                                      std::string& error) {
  // An empty entry is reported through `error` with a null result; LoadAsset then logs that text
  // with the entry name, as the "broken" case below expects.
  auto text = b.ReadBytes(entry);
  if (!text || text->empty()) {
    error = "empty template";
    return nullptr;
  }
  return std::make_unique<Node>(*text);
}

TEST(AssetBundleTest, TypedExtractionAndUnloading) {
  // Kinds are registered per C++ type and not per bundle, so both bundles opened below use these
  // extractors.
  AssetBundle::RegisterKind<TextAsset>(
      {"json"}, [](const AssetBundle& b, const std::string& entry, std::string&) {
        return std::make_unique<TextAsset>(TextAsset{*b.ReadBytes(entry)});
      });
  AssetBundle::RegisterKind<Node>({"tmpl"}, &ExtractTemplate);

  BundleWriter w;
  w.Add("product.json", "{}");
  w.Add("product.tmpl", "ProductTemplate");
  w.Add("broken.tmpl", "");
  auto b = AssetBundle::LoadFromMemory(*w.Finish(), "deck1");
  ASSERT_TRUE(b);

  // "product" fits both product.json and product.tmpl; the extensions registered for the requested
  // type decide which one is meant.
  TextAsset* text = b->LoadAsset<TextAsset>("product");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "{}");
  EXPECT_EQ(b->LoadAsset<TextAsset>("PRODUCT"), text);          // extracted once
  EXPECT_EQ(b->LoadAsset<TextAsset>("product.tmpl"), nullptr);  // not that kind
  {
    LogCapture log;
    EXPECT_EQ(b->LoadAsset<Node>("broken"), nullptr);
    EXPECT_TRUE(log.ContainsPart("could not extract broken.tmpl: empty template"));
    EXPECT_EQ(b->LoadAsset<AssetBundle>("product"), nullptr);  // no extractor at all
    EXPECT_TRUE(log.ContainsPart("No bundle extractor"));
  }

  // A Ptr handle is used instead of a raw pointer because it reads null once its node is
  // destroyed, which the checks after Unload rely on.
  Ptr<Node> kept = b->LoadAsset<Node>("product");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name(), "ProductTemplate");
  b->Unload(false);  // closed, but what was taken stays
  EXPECT_FALSE(b->isLoaded());
  EXPECT_TRUE(b->GetAllAssetNames().empty());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name(), "ProductTemplate");

  // A second bundle from the same writer extracts its own node, separate from `kept`.
  auto again = AssetBundle::LoadFromMemory(*w.Finish(), "deck1");
  Ptr<Node> destroyed = again->LoadAsset<Node>("product");
  ASSERT_TRUE(destroyed);
  again->Unload(true);  // everything taken from it goes as well
  EXPECT_FALSE(destroyed);
  // Unload(true) destroys only what that bundle extracted, so the node from the first bundle is
  // still alive.
  EXPECT_TRUE(kept);
}

TEST(AssetBundleTest, ManifestAssetAndUnlistedNames) {
  AssetBundleManifest m;
  // The mixed-case digits check that a hash is read in either case and printed in lower case.
  m.Set("deck1", *Hash128::Parse("0123456789abcdef0123456789ABCDEF"));
  m.Set("Decks/Blue", Hash128::Of("blue"));
  BundleWriter w;
  w.Add(AssetBundleManifest::kAssetName, m.ToText());
  auto b = AssetBundle::LoadFromMemory(*w.Finish(), "Android");
  ASSERT_TRUE(b);
  // The test registers no extractor for the manifest type, so it counts on one being available
  // already.
  auto* read = b->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetAllAssetBundles(), (std::vector<std::string>{"deck1", "decks/blue"}));
  EXPECT_EQ(read->GetAssetBundleHash("deck1").ToString(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(read->GetAssetBundleHash("decks/blue"), Hash128::Of("blue"));
  EXPECT_TRUE(read->GetAssetBundleHash("deck2").IsZero());
  EXPECT_EQ(read->GetAssetBundleHash("deck2").ToString(), std::string(32, '0'));

  // In turn: no header at all, a wrong header, a hash that is too short, and a valid hash followed
  // by an empty name.
  for (const char* bad : {"", "not a manifest\n", "ScooterAssetBundleManifest 1\nzz\tdeck1\n",
                          "ScooterAssetBundleManifest 1\n0123456789abcdef0123456789abcdef\t\n"})
    EXPECT_FALSE(AssetBundleManifest::Parse(bad).has_value()) << bad;
}

}  // namespace
}  // namespace engine
