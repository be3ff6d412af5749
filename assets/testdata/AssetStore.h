#pragma once

// A bundle store made by the engine's bundle builder from fixture models, served by a
// cpp-httplib server on 127.0.0.1 under /files/AB_2020/AssetBundles, with fresh persistent and
// packaged-data folders, and a headless scene with the controllers model loading talks to.

#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "assets/AssetBundleLoader.h"
#include "catalogue/Product.h"
#include "catalogue/ServerAPI.h"
#include "engine/bundles/BundleBuilder.h"
#include "engine/bundles/BundleCache.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "engine/model/samples/GltfBuilder.h"
#include "engine/net/Http.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Primitives.h"
#include "engine/scenefile/Resources.h"
#include "engine/scenefile/SceneLoader.h"
#include "ui/UIManager.h"

namespace scooter::testing {

namespace fs = std::filesystem;

// A one-cube model whose root node is called `rootName`.
inline std::string CubeGlb(const std::string& rootName) {
  engine::GltfBuilder b;
  int mat = b.AddMaterial("m", engine::Color(0.2f, 0.4f, 0.8f, 1));
  b.AddNode(rootName, b.AddMesh(*engine::Primitives::Cube(0.5f), {mat}));
  auto bytes = b.GlbBytes();
  return std::string(bytes.begin(), bytes.end());
}

// The template file of a product model: the .glb beside it, with ABProductData naming the
// model's root as the template to place (none when `withData` is false).
inline std::string ProductTemplate(int id, const std::string& name, bool withData = true) {
  std::string components = withData
                               ? R"(, "components": [{"type": "ABProductData", "id": )" +
                                     std::to_string(id) + R"(, "productPrefab": {"node": "."}}])"
                               : "";
  return R"({"nodes": [{"model": "product.glb", "name": ")" + name + "\"" + components + "}]}";
}

class AssetStore {
 public:
  fs::path dir;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex m;
  std::vector<std::string> requests;  // paths below the store root, in arrival order

  AssetStore() {
    char tmpl[] = "/tmp/scooter_assets_XXXXXX";
    dir = mkdtemp(tmpl);
    engine::Application::SetPersistentDataPath((dir / "data").string());
    engine::Application::SetDataPath((dir / "content").string());
    engine::BundleCache::SetRoot((dir / "data/BundleCache").string());
    engine::Resources::ClearCache();
    engine::SceneLoader::ClearCache();
    AssetBundleLoader::Reset();

    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1);
    server.Get(R"(/files/AB_2020/AssetBundles/(.+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                 std::string rel = req.matches[1].str();
                 {
                   std::lock_guard lock(m);
                   requests.push_back(rel);
                 }
                 auto bytes = engine::Files::ReadAllBytes((dir / "store" / rel).string());
                 if (!bytes) {
                   res.status = 404;
                   return;
                 }
                 res.set_content(*bytes, "application/octet-stream");
               });
    server.Get(R"(/pics/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::string rel = req.matches[1].str();
      {
        std::lock_guard lock(m);
        requests.push_back("pics/" + rel);
      }
      auto bytes = engine::Files::ReadAllBytes((dir / "pictures" / rel).string());
      if (!bytes) {
        res.status = 404;
        return;
      }
      res.set_content(*bytes, "image/png");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    engine::Settings::Set(engine::Settings::kProductionServer, Host());
  }

  ~AssetStore() {
    server.stop();
    thread.join();
    AssetBundleLoader::Reset();
    engine::Resources::ClearCache();
    engine::BundleCache::SetRoot("");
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A 4x2 picture of one colour at /pics/<name>; returns its address.
  std::string AddPicture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
    engine::PixelBuffer px;
    px.width = 4;
    px.height = 2;
    px.channels = 3;
    for (int i = 0; i < 8; ++i) px.data.insert(px.data.end(), {r, g, b});
    auto png = engine::ImageCodec::EncodePNG(px);
    engine::Files::WriteAllBytes((dir / "pictures" / name).string(),
                                 std::string(png.begin(), png.end()));
    return PictureUrl(name);
  }
  std::string PictureUrl(const std::string& name) const { return Host() + "/pics/" + name; }

  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port); }

  // A product model for the store: models/<bundle>/product.glb and product.json.
  void AddModel(const std::string& bundle, int id, bool withData = true) {
    fs::path folder = dir / "models" / bundle;
    engine::Files::WriteAllBytes((folder / "product.glb").string(), CubeGlb(bundle));
    engine::Files::WriteAllBytes((folder / "product.json").string(),
                                 ProductTemplate(id, "Model_" + std::to_string(id), withData));
  }
  // A model packaged with the app under prefabs/<bundle>/product.
  void AddPackagedModel(const std::string& bundle, int id) {
    fs::path folder = dir / "content/prefabs" / bundle;
    engine::Files::WriteAllBytes((folder / "product.glb").string(), CubeGlb(bundle));
    engine::Files::WriteAllBytes((folder / "product.json").string(),
                                 ProductTemplate(id, "Packaged_" + std::to_string(id)));
  }
  // Builds the store from the models added so far.
  bool Build(std::string* error) {
    return engine::BundleBuilder::Build((dir / "models").string(), (dir / "store").string(), {},
                                        nullptr, error);
  }

  size_t RequestCount() {
    std::lock_guard lock(m);
    return requests.size();
  }
  size_t RequestsFor(const std::string& rel) {
    std::lock_guard lock(m);
    size_t n = 0;
    for (auto& r : requests) n += r == rel;
    return n;
  }
};

inline std::shared_ptr<Product> MakeProduct(int id, int category, const std::string& model,
                                            const std::string& name = "") {
  auto p = std::make_shared<Product>();
  p->id = id;
  p->category = category;
  p->name = name.empty() ? "P" + std::to_string(id) : name;
  if (!model.empty()) {
    p->hasModel = model != "fake";
    p->assetBundle = model;
    p->assetName = "product";
  }
  return p;
}

// Steps frames until `done` or the budget is spent, letting transfers progress.
inline bool StepUntil(engine::Scene& scene, const std::function<bool()>& done,
                      int maxFrames = 1200) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(5);
  }
  return done();
}

}  // namespace scooter::testing
