#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/ConfiguratorScene.h"
#include "app/ModelViewer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/ARSession.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "engine/device/SimulatedFloorAR.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace scooter {

using namespace engine;

namespace {

// Written whole under a temporary name, then renamed into place.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

bool SaveScreenshot(const std::string& path) {
  RenderTarget* screen = RenderTarget::screen();
  if (!screen) return false;
  auto png = ImageCodec::EncodePNG(screen->ReadPixels());
  if (png.empty() || !WriteFile(path, png)) {
    Log::Error("Cannot write the screenshot \"" + path + "\"");
    return false;
  }
  Log::Info("Screenshot written to \"" + path + "\"");
  return true;
}

// The scene the program starts with.
bool StartScene(Scene& scene, const AppOptions& o, std::string* error) {
  if (!o.model.empty()) return ModelViewer::Build(scene, o.model, error);
  ConfiguratorScene::RegisterTypes();
  return ConfiguratorScene::Build(scene, error).api != nullptr;
}

}  // namespace

int App::Run(const AppOptions& o) {
  Application::ResetQuit();
  if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
  if (!o.contentDir.empty()) Application::SetDataPath(o.contentDir);
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.headless = o.headless;
  std::string error;
  auto window = Window::Create(wo, &error);
  if (!window) {
    if (!Log::Echo()) std::fprintf(stderr, "scooter-configurator: %s\n", error.c_str());
    return 1;
  }
  int exitCode = 0;
  {
    Scene scene;
    Renderer& renderer = window->renderer();
    scene.SetRenderHook([&] { renderer.RenderFrame(scene); });
    window->onPause = [&scene](bool paused) { scene.SetApplicationPaused(paused); };
    if (Settings::Get("simulate-ar") == "true") {
      // AR tried on the desktop: a floor at y = 0 seen through the main camera.
      ARSession::SetSimulated(true, [](const Vector2& p) {
        Camera* camera = Camera::main();
        Ray r = camera ? camera->ScreenPointToRay(p) : Ray();
        return SimulatedFloorAR::Ray{r.origin, r.direction};
      });
    }
    if (!StartScene(scene, o, &error)) {
      if (!Log::Echo()) std::fprintf(stderr, "scooter-configurator: %s\n", error.c_str());
      return 1;
    }
    // Headless runs step a fixed 1/60 s so pictures do not depend on the machine's speed.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frame = 0;
    while (!Application::quitRequested()) {
      if (!window->PumpEvents()) break;
      window->SetScreenSaverEnabled(!Application::screenNeverSleeps());
      float dt = 1.0f / 60.0f;
      if (!o.headless) {
        auto now = Clock::now();
        dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
      }
      scene.Step(dt);
      window->Present();
      ++frame;
      if (o.frames > 0 && frame >= o.frames) break;
    }
    if (!o.screenshot.empty() && !SaveScreenshot(o.screenshot)) exitCode = 1;
    // Quitting sends the app to the background first, as a phone does, so the build and the
    // settings are saved.
    scene.SetApplicationPaused(true);
  }
  return exitCode;
}

}  // namespace scooter
