// Runs the configurator's start-up without a window for a number of frames, then sends the
// app to the background (which writes the autosave) and exits.
//
//   scooter-configurator-headless --headless --frames 60 --data-dir /tmp/data
//                                 [--content-dir DIR] [--production-server URL] ...
//
// The deployment settings come from settings.json of the content folder; each may be
// overridden with --<name> URL.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/ConfiguratorScene.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "ui/UIManager.h"

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr,
               "%s\nusage: scooter-configurator-headless --headless [--frames N] "
               "[--data-dir DIR] [--content-dir DIR] [--production-server URL] "
               "[--test-server URL] [--web-shop URL] [--maps-site URL]\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  std::vector<std::string> args(argv + 1, argv + argc);
  // The content folder first: the settings file is read from it.
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--content-dir") engine::Application::SetDataPath(args[i + 1]);
  using engine::Settings;
  // Known keys, so that the flags are taken even without a settings file; an empty value
  // leaves the built-in address.
  for (const char* key : {Settings::kProductionServer, Settings::kTestServer, Settings::kWebShop,
                          Settings::kMapsSite})
    if (!Settings::Has(key)) Settings::Set(key, "");
  Settings::LoadFile(engine::Files::Combine(engine::Application::dataPath(), "settings.json"));
  std::map<int, std::string> rest = Settings::ApplyArguments(argc, argv);

  for (auto it = rest.begin(); it != rest.end(); ++it) {
    const std::string& arg = it->second;
    auto value = [&]() -> const char* {
      auto next = std::next(it);
      if (next == rest.end() || next->first != it->first + 1) return nullptr;
      it = next;
      return it->second.c_str();
    };
    if (arg == "--headless") {
      continue;  // this program never opens a window
    } else if (arg == "--frames") {
      const char* v = value();
      char* end = nullptr;
      long n = v ? std::strtol(v, &end, 10) : -1;
      if (!v || *end || n < 1 || n > 1000000) return Usage("--frames needs a number of frames");
      frames = static_cast<int>(n);
    } else if (arg == "--data-dir") {
      const char* v = value();
      if (!v || !*v) return Usage("--data-dir needs a folder");
      engine::Application::SetPersistentDataPath(v);
    } else if (arg == "--content-dir") {
      if (!value()) return Usage("--content-dir needs a folder");
    } else {
      return Usage(("unknown argument: " + arg).c_str());
    }
  }

  scooter::ConfiguratorScene::RegisterTypes();
  engine::Scene scene;
  std::string error;
  scooter::ConfiguratorScene configurator = scooter::ConfiguratorScene::Build(scene, &error);
  if (!configurator.api) {
    std::fprintf(stderr, "scooter-configurator-headless: %s\n", error.c_str());
    return 1;
  }
  int frame = 0;
  while (frame < frames && !engine::Application::quitRequested()) {
    scene.Step(1.0f / 60.0f);
    ++frame;
  }
  scene.SetApplicationPaused(true);

  bool ready = configurator.api->IsReady();
  engine::Log::Info(std::string("Start-up state after ") + std::to_string(frame) +
                    " frames: " + (ready ? "Ready" : "Loading") + ", loading indicator count " +
                    std::to_string(configurator.ui->configLoadingBarCounter));
  return 0;
}
