/*
 * Runs bundle requests end to end against a real HTTP server on a local port, with a store built
 * afresh and a private cache folder for each fixture test. Requests are driven by a task on a
 * scene component, and the test thread steps that scene until the task reports its end. The server
 * counts the requests that reach its handler, and the tests use that count to tell a cache hit
 * from a download. The last test needs no server and checks how cache names map to paths.
 */
#include "engine/bundles/BundleRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/BundleBuilder.h"
#include "engine/bundles/BundleCache.h"
#include "engine/core/Scene.h"
#include "engine/device/Files.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Has no behaviour of its own; it is there because a task needs an owning component in an active
// node.
class Loader : public Component {
  ENGINE_COMPONENT(Loader)
};

// A store built from a fixture folder, served by a cpp-httplib server on 127.0.0.1 under
// /files/AB_2020/AssetBundles, and a scene to load it in.
class BundleRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("bundle_request_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    Files::WriteAllBytes((dir_ / "models/deck1/product.json").string(), R"({"v": 1})");
    Files::WriteAllBytes((dir_ / "models/deck1/product.glb").string(), std::string(20000, 'm'));
    std::string error;
    ASSERT_TRUE(BundleBuilder::Build((dir_ / "models").string(), (dir_ / "store").string(), {},
                                     nullptr, &error))
        << error;
    // Lies beside the real bundles, so the server delivers it with success and only opening it can
    // fail.
    Files::WriteAllBytes((dir_ / "store/Android/garbage").string(), "this is no zip");
    BundleCache::SetRoot((dir_ / "cache").string());

    server_.set_tcp_nodelay(true);
    // Limits each connection to one request, so no idle connection is kept open between requests.
    server_.set_keep_alive_max_count(1);
    server_.Get(R"(/files/AB_2020/AssetBundles/(.+))", [this](const httplib::Request& req,
                                                              httplib::Response& res) {
      ++requests_;
      // Group 1 is the part after AssetBundles/, so a request for .../Android/deck1 reads
      // store/Android/deck1.
      auto bytes = Files::ReadAllBytes((dir_ / "store" / req.matches[1].str()).string());
      if (!bytes) {
        res.status = 404;
        return;
      }
      res.set_content(*bytes, "application/octet-stream");
    });
    // The system picks a free port, so the address is known only from here on.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
    loader_ = scene_.CreateNode("Loader")->AddComponent<Loader>();
  }

  void TearDown() override {
    // The server has to stop first, or the join would wait forever on its listen loop. The folder
    // goes last because the handler reads from it.
    server_.stop();
    thread_.join();
    BundleCache::SetRoot("");
    fs::remove_all(dir_);
  }

  std::string Url(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/files/AB_2020/AssetBundles/Android/" +
           name;
  }

  // Reads the hash from the built manifest, as a client would, so the tests do not depend on a
  // fixed hash value.
  Hash128 ManifestHash(const std::string& name) {
    auto b = AssetBundle::LoadFromFile((dir_ / "store/Android/Android").string());
    return b->LoadAsset<AssetBundleManifest>("AssetBundleManifest")->GetAssetBundleHash(name);
  }

  // Runs the request the way the bundle loader does: progress every frame until done.
  void Load(BundleRequest& req, std::vector<float>* progress = nullptr) {
    bool finished = false;
    // The state comes in as parameters, not captures: captures live in the lambda object, a
    // temporary that is gone when this statement ends, while the coroutine goes on across frames.
    loader_->StartTask([](BundleRequest& r, std::vector<float>* p, bool& f) -> Task {
      r.Send();
      while (!r.isDone()) {
        if (p) p->push_back(r.downloadProgress());
        co_await NextFrame{};
      }
      f = true;
    }(req, progress, finished));
    // The bound turns a stuck transfer into a failure: 3000 steps of 1/60 s are 50 s of scene
    // time.
    for (int i = 0; i < 3000 && !finished; ++i) {
      scene_.Step(1.0f / 60.0f);
      Http::WaitForActivity(10);
    }
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(finished);
  }

  fs::path dir_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Atomic because the handler counts on server threads while the test thread reads.
  std::atomic<int> requests_{0};
  Scene scene_;
  Loader* loader_ = nullptr;
};

TEST_F(BundleRequestTest, LoadsFromALocalFileAndFromTheServer) {
  auto local = BundleRequest::Get((dir_ / "store/Android/deck1").string());
  Load(local);
  ASSERT_FALSE(local.Failed()) << local.error();
  auto fromFile = local.TakeBundle();
  ASSERT_TRUE(fromFile);
  EXPECT_TRUE(fromFile->Contains("product"));

  auto remote = BundleRequest::Get(Url("deck1"));
  std::vector<float> progress;
  Load(remote, &progress);
  ASSERT_FALSE(remote.Failed()) << remote.error();
  EXPECT_EQ(remote.url(), Url("deck1"));
  EXPECT_EQ(remote.downloadProgress(), 1.0f);
  ASSERT_FALSE(progress.empty());  // the first report comes in the step that sent it
  auto fromServer = remote.TakeBundle();
  ASSERT_TRUE(fromServer);
  EXPECT_EQ(fromServer->contentHash(), fromFile->contentHash());
  EXPECT_EQ(fromServer->name(), "deck1");
  // Just the remote load reached the server; the local one made no request.
  EXPECT_EQ(requests_, 1);
}

TEST_F(BundleRequestTest, SameNameAndHashComesFromTheCacheWithoutARequest) {
  Hash128 hash = ManifestHash("deck1");
  ASSERT_FALSE(hash.IsZero());
  auto first = BundleRequest::Get(Url("deck1"), "/Android/deck1", hash);
  Load(first);
  ASSERT_TRUE(first.TakeBundle());
  EXPECT_FALSE(first.fromCache());
  EXPECT_EQ(requests_, 1);
  EXPECT_TRUE(BundleCache::IsCached("/Android/deck1", hash));

  // A later run: the copy on disk is all it needs.
  auto second = BundleRequest::Get(Url("deck1"), "/Android/deck1", hash);
  // No scene step follows, so this passes only if the cached copy is opened within Send itself.
  second.Send();
  EXPECT_TRUE(second.isDone());
  EXPECT_TRUE(second.fromCache());
  auto cached = second.TakeBundle();
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->contentHash(), hash);
  EXPECT_EQ(requests_, 1);

  // A changed hash in the manifest downloads anew and replaces the old copy.
  Hash128 changed = Hash128::Of("new version");
  auto third = BundleRequest::Get(Url("deck1"), "/Android/deck1", changed);
  Load(third);
  ASSERT_TRUE(third.TakeBundle());
  EXPECT_FALSE(third.fromCache());
  EXPECT_EQ(requests_, 2);
  EXPECT_TRUE(BundleCache::IsCached("/Android/deck1", changed));
  // Storing the new hash removed the other file in the folder of this name.
  EXPECT_FALSE(BundleCache::IsCached("/Android/deck1", hash));

  // An unlisted bundle (all-zero hash) is never cached.
  auto unlisted = BundleRequest::Get(Url("deck1"), "/Android/deck1", Hash128());
  Load(unlisted);
  auto again = BundleRequest::Get(Url("deck1"), "/Android/deck1", Hash128());
  Load(again);
  // Two requests came before, and each of the two zero-hash loads adds one.
  EXPECT_EQ(requests_, 4);
}

TEST_F(BundleRequestTest, DamagedCacheCopyIsFetchedAgain) {
  Hash128 hash = ManifestHash("deck1");
  // Planted at the exact path the request will look up, so the cache finds it and opening it
  // fails.
  Files::WriteAllBytes(BundleCache::PathOf("/Android/deck1", hash), "damaged");
  auto req = BundleRequest::Get(Url("deck1"), "/Android/deck1", hash);
  Load(req);
  ASSERT_TRUE(req.TakeBundle()) << req.error();
  EXPECT_EQ(requests_, 1);
  // The good download was stored again under the same hash.
  EXPECT_TRUE(AssetBundle::LoadFromFile(BundleCache::PathOf("/Android/deck1", hash)));
}

TEST_F(BundleRequestTest, EachFailureEndsInItsOwnFlag) {
  auto missing = BundleRequest::Get(Url("deck9"), "/Android/deck9", Hash128::Of("x"));
  Load(missing);
  EXPECT_TRUE(missing.isHttpError());
  EXPECT_EQ(missing.error(), "HTTP/1.1 404 Not Found");
  EXPECT_FALSE(missing.TakeBundle());

  auto garbage = BundleRequest::Get(Url("garbage"), "/Android/garbage", Hash128::Of("x"));
  Load(garbage);
  EXPECT_TRUE(garbage.isDataError());
  EXPECT_NE(garbage.error().find("not a readable archive"), std::string::npos) << garbage.error();
  // The bytes arrived without an HTTP error, but storing comes after a successful open.
  EXPECT_FALSE(BundleCache::IsCached("/Android/garbage", Hash128::Of("x")));

  auto noFile = BundleRequest::Get((dir_ / "store/Android/none").string());
  Load(noFile);
  EXPECT_TRUE(noFile.isNetworkError());

  // Nothing is expected to listen on port 1, so no HTTP answer comes back and only the network
  // flag is set.
  auto refused = BundleRequest::Get("http://127.0.0.1:1/files/AB_2020/AssetBundles/Android/x");
  Load(refused);
  EXPECT_TRUE(refused.isNetworkError());
  EXPECT_FALSE(refused.isHttpError());
}

TEST(BundleCacheTest, NamesNeverLeaveTheCacheFolder) {
  EXPECT_EQ(BundleCache::EncodeName("/Android/deck1"), "%2FAndroid%2Fdeck1");
  EXPECT_EQ(BundleCache::EncodeName("../.."), "%2E%2E%2F%2E%2E");
  EXPECT_EQ(BundleCache::EncodeName(""), "%");
  BundleCache::SetRoot("/cache");
  // PathOf only builds the path and does not refuse a zero hash, which prints as 32 zeros.
  EXPECT_EQ(BundleCache::PathOf("../x", Hash128()), "/cache/%2E%2E%2Fx/" + std::string(32, '0'));
  BundleCache::SetRoot("");
}

}  // namespace
}  // namespace engine
