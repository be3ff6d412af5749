#include "app/App.h"

#include <chrono>
#include <cstdio>

#include "app/ConfiguratorScene.h"
#include "app/ModelViewer.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/ARSession.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "engine/device/SimulatedFloorAR.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "ui/UIManager.h"

namespace scooter {

using namespace engine;

namespace {

bool SaveScreenshot(const std::string& path) {
  RenderTarget* screen = RenderTarget::screen();
  if (!screen) return false;
  auto png = ImageCodec::EncodePNG(screen->ReadPixels());
  if (png.empty() || !Files::WriteAllBytes(path, png)) {
    Log::Error("Cannot write the screenshot \"" + path + "\"");
    return false;
  }
  Log::Info("Screenshot written to \"" + path + "\"");
  return true;
}

// The scene the program starts with: a model, or the configurator (then `configurator` holds
// its controllers).
bool StartScene(Scene& scene, const AppOptions& o, ConfiguratorScene& configurator,
                std::string* error) {
  if (!o.model.empty()) return ModelViewer::Build(scene, o.model, error);
  ConfiguratorScene::RegisterTypes();
  configurator = ConfiguratorScene::Build(scene, error);
  return configurator.api != nullptr;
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
    ConfiguratorScene configurator;
    if (!StartScene(scene, o, configurator, &error)) {
      if (!Log::Echo()) std::fprintf(stderr, "scooter-configurator: %s\n", error.c_str());
      return 1;
    }
    // Headless runs step a fixed 1/60 s so pictures do not depend on the machine's speed.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frame = 0;
    while (!Application::quitRequested()) {
      if (!window->PumpEvents()) break;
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
    if (configurator.api)
      Log::Info("Start-up state after " + std::to_string(frame) + " frames: " +
                (configurator.api->IsReady() ? "Ready" : "Loading") + ", loading indicator count " +
                std::to_string(configurator.ui->configLoadingBarCounter));
  }
  return exitCode;
}

}  // namespace scooter
