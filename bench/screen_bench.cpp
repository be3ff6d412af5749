// Frame cost of the configurator's whole screen (the 3D build and every widget) headless at
// 540x960 and 1080x1920, beside the same scene with the widgets left out and the bare renderer
// drawing spheres of the same triangle count, all in one run. The CPU column is the main
// thread's time per frame, the Time column the whole frame's (the GL work, which Mesa's
// llvmpipe does on its own threads, is finished within each frame by the headless present).
//
//   build/bench/screen_bench [--benchmark_filter=...]
//
// Reads the content catalogue and the generated models and bundles of build/content.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/ConfiguratorScene.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/widgets/WidgetRenderer.h"
#include "ui/UIManager.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60;

std::unique_ptr<Window> MakeWindow(int w, int h) {
  WindowOptions o;
  o.headless = true;
  o.width = w;
  o.height = h;
  return Window::Create(o);
}

size_t SceneTriangles(Scene& scene) {
  size_t n = 0;
  for (Node* root : scene.RootNodes())
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>())
      if (auto* f = r->node()->GetComponent<MeshFilter>(); f && f->mesh)
        n += f->mesh->triangleCount();
  return n;
}

// The configurator's scene, stepped until it has loaded (at most 10 s of frames).
struct Screen {
  Scene scene;
  WidgetRenderer widgets;
  bool ok = false;
  explicit Screen(Window& window, bool withWidgets) {
    static const fs::path data = fs::temp_directory_path() / "screen_bench_data";
    fs::remove_all(data);
    Application::SetPersistentDataPath(data.string());
    Application::SetDataPath(CONTENT_DIR);
    Settings::LoadFile(std::string(CONTENT_DIR) + "/settings.json");
    Settings::Set(Settings::kProductionServer, std::string("file://") + SITE_DIR);
    Renderer& renderer = window.renderer();
    scene.SetRenderHook([&renderer, this] { renderer.RenderFrame(scene); });
    if (withWidgets) widgets.Attach(renderer);
    scooter::ConfiguratorScene s = scooter::ConfiguratorScene::Build(scene);
    if (!s.api) return;
    if (!withWidgets) s.canvas->SetActive(false);
    for (int i = 0; i < 600 && !(i > 10 && s.Idle()); ++i) {
      scene.Step(kDt);
      window.Present();
    }
    // Measured as a shopper builds: the first run's tutorial closed, the Parts page open.
    if (s.ui->tutorialPanel) s.ui->tutorialPanel->SetActive(false);
    ok = true;
  }
};

void RunFrames(benchmark::State& state, Window& window, Scene& scene, size_t triangles) {
  for (auto _ : state) {
    window.PumpEvents();
    scene.Step(kDt);
    window.Present();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_Screen(benchmark::State& state, bool withWidgets) {
  Log::SetEcho(false);
  auto window = MakeWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!window) return state.SkipWithError("no headless GL context");
  {
    Screen screen(*window, withWidgets);
    if (!screen.ok) return state.SkipWithError("the configurator's scene did not load");
    RunFrames(state, *window, screen.scene, SceneTriangles(screen.scene));
    if (withWidgets) state.counters["ui_quads"] = screen.widgets.lastQuadCount();
  }
  Input::Reset();
}

// Spheres and a light, as many triangles as the configurator's build shows.
void BM_BareRenderer(benchmark::State& state) {
  Log::SetEcho(false);
  auto window = MakeWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!window) return state.SkipWithError("no headless GL context");
  size_t wanted = 0;
  {
    Screen probe(*window, false);
    if (!probe.ok) return state.SkipWithError("the configurator's scene did not load");
    wanted = SceneTriangles(probe.scene);
  }
  {
    Scene scene;
    auto sphere = Primitives::Sphere(0.1f, 32, 16);
    auto material = Material::Create("Standard");
    size_t triangles = 0;
    for (int i = 0; triangles < wanted; ++i) {
      Node* n = scene.CreateNode("Ball");
      n->SetPosition({(i % 8 - 4) * 0.12f, 0.2f + (i / 8 % 8) * 0.12f, (i / 64) * 0.12f});
      n->AddComponent<MeshFilter>()->mesh = sphere;
      n->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
      triangles += sphere->triangleCount();
    }
    scene.CreateNode("Light")->AddComponent<Light>();
    Node* c = scene.CreateNode("Camera");
    c->SetPosition({1.7f, 1.3f, -1.7f});
    c->LookAt({0, 0.45f, 0});
    c->AddComponent<Camera>()->fieldOfView = 45;
    Renderer& renderer = window->renderer();
    scene.SetRenderHook([&renderer, &scene] { renderer.RenderFrame(scene); });
    RunFrames(state, *window, scene, triangles);
  }
  Input::Reset();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_Screen, full, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, without_widgets, false)->Apply(Sizes);
BENCHMARK(BM_BareRenderer)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
