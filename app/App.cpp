#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include "app/ConfiguratorScene.h"
#include "app/InputScript.h"
#include "app/ModelViewer.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/ARSession.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "engine/device/SimulatedFloorAR.h"
#include "engine/device/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetRenderer.h"
#include "ui/UIManager.h"

namespace scooter {

using namespace engine;

namespace {

bool SaveScreenshot(const std::string& path) {
  RenderTarget* screen = RenderTarget::screen();
  if (!screen) return false;
  // Written whole and atomically; a missing folder is made.
  auto png = ImageCodec::EncodePNG(screen->ReadPixels());
  if (png.empty() || !Files::WriteAllBytes(path, png)) {
    Log::Error("Cannot write the screenshot \"" + path + "\"");
    return false;
  }
  Log::Info("Screenshot written to \"" + path + "\"");
  return true;
}

// The scene the program starts with: a model, or the configurator (then `configurator` holds
// its controllers); `idle` tells when nothing loads in it.
bool StartScene(Scene& scene, const AppOptions& o, ConfiguratorScene& configurator,
                std::function<bool()>& idle, std::string* error) {
  idle = [] { return true; };
  if (!o.model.empty()) return ModelViewer::Build(scene, o.model, error);
  configurator = ConfiguratorScene::Build(scene, error);
  if (!configurator.api) return false;
  idle = [configurator] { return configurator.Idle(); };
  return true;
}

constexpr int kIdleWaitFrames = 600;  // how long a plain screenshot run waits for the loads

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
  std::optional<InputScript> script;
  if (!o.script.empty()) {
    script = InputScript::Load(o.script, &error);
    if (!script) {
      std::fprintf(stderr, "scooter-configurator: %s\n", error.c_str());
      return 1;
    }
  }
  // A scripted or headless run never starts a browser: the address is logged instead.
  if (script || o.headless)
    UrlOpener::SetHandler([](const std::string& target) {
      Log::Info("OpenURL: " + target);
      return true;
    });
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
    WidgetRenderer widgets;
    widgets.Attach(renderer);
    std::function<bool()> idle;
    ConfiguratorScene configurator;
    if (!StartScene(scene, o, configurator, idle, &error)) {
      if (!Log::Echo()) std::fprintf(stderr, "scooter-configurator: %s\n", error.c_str());
      return 1;
    }
    // Headless runs step a fixed 1/60 s so pictures do not depend on the machine's speed.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    if (script) script->Begin({&scene, idle, SaveScreenshot});
    // A plain screenshot run pictures the screen once it has loaded, not after a frame count.
    const bool waitForIdle = !script && !o.screenshot.empty() && o.waitIdle;
    int frame = 0;
    while (!Application::quitRequested()) {
      if (!window->PumpEvents()) break;
      if (script && !script->BeforeFrame()) {
        if (script->failed()) {
          std::fprintf(stderr, "%s\n", script->failure().c_str());
          exitCode = 1;
        } else {
          Log::Info("Script played in " + std::to_string(frame) + " frames");
        }
        break;
      }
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
      if (o.frames > 0 && frame >= o.frames) {
        if (!waitForIdle || idle()) break;
        if (frame >= o.frames + kIdleWaitFrames) {
          Log::Warning("Still loading after " + std::to_string(frame) +
                       " frames; picturing it as it is");
          break;
        }
      }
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
