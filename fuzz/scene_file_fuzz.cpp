// Scene and template files, as a bundle's template or a packaged scene: models, pictures and
// included files come from a loader that has none, so nothing is read from disk.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scenefile/ModelLoader.h"
#include "engine/scenefile/SceneLoader.h"

namespace {

class NoFiles : public engine::ModelLoader {
 public:
  std::unique_ptr<engine::Node> LoadModel(const std::string&, std::string* error) override {
    if (error) *error = "no models here";
    return nullptr;
  }
  std::shared_ptr<engine::Texture> LoadPicture(const std::string&, std::string* error) override {
    if (error) *error = "no pictures here";
    return nullptr;
  }
  std::optional<std::string> ReadText(const std::string& path, std::string* error) override {
    // One file to include or import, so those paths are reached too.
    if (path.size() >= 9 && path.compare(path.size() - 9, 9, "part.json") == 0)
      return std::string(R"({"objects": [{"id": "v", "type": "BoolVariable"}],
                             "nodes": [{"name": "Part"}]})");
    if (error) *error = "no files here";
    return std::nullopt;
  }
  bool SharesCache() const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NoFiles files;
  static bool once = [] {
    engine::Log::SetEcho(false);
    engine::ModelLoader::SetCurrent(&files);
    return true;
  }();
  (void)once;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  (void)engine::SceneLoader::LoadTemplateText(text, "fuzz/template.json", &error, &files);
  engine::Scene scene;
  engine::SceneLoader::LoadSceneText(text, "fuzz/scene.json", scene, &error);
  return 0;
}
