// Runs the configurator's start-up without a window for a number of frames, then sends the
// app to the background (which writes the autosave) and exits.
//
//   scooter-configurator-headless --headless --frames 60 --data-dir /tmp/data
//                                 [--content-dir DIR]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ConfiguratorScene.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "ui/UIManager.h"

namespace {

int Usage(const char* problem) {
  std::fprintf(stderr,
               "%s\nusage: scooter-configurator-headless --headless [--frames N] "
               "[--data-dir DIR] [--content-dir DIR]\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 60;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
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
      const char* v = value();
      if (!v || !*v) return Usage("--content-dir needs a folder");
      engine::Application::SetDataPath(v);
    } else {
      return Usage(("unknown argument: " + arg).c_str());
    }
  }

  scooter::ConfiguratorScene::RegisterTypes();
  engine::Scene scene;
  scooter::ConfiguratorScene configurator = scooter::ConfiguratorScene::Build(scene);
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
