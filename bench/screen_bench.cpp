// Frame cost of the configurator's whole screen as a shopper sees it while building (the 3D
// build, the build view's controls and the bottom sheet with the Parts page open) headless at
// 540x960 and 1080x1920, beside the same scene with the widgets left out and the bare renderer
// drawing spheres of the same triangle count. The CPU column is the main thread's time per
// frame, the Time column the whole frame's (the GL work, which Mesa's llvmpipe does on its own
// threads, is finished within each frame by the headless present).
//
// The three sides are compared like with like: by default each runs five times, the runs of
// all sides interleaved in random order, so that the load of a shared machine falls on all of
// them alike; compare the _median rows. Pinning to fixed cores steadies the figures further:
//
//   taskset -c 8-11 build/bench/screen_bench [--benchmark_filter=...] [--benchmark_repetitions=N]
//
// Reads the content catalogue and the generated models and bundles of build/content.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ConfiguratorScene.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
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

// One data folder per process: two runs at once must not empty each other's.
const fs::path& DataFolder() {
  static const fs::path data =
      fs::temp_directory_path() / ("screen_bench_data_" + std::to_string(getpid()));
  return data;
}

// The configurator's scene, stepped until it has loaded (at most 10 s of frames).
struct Screen {
  Scene scene;
  WidgetRenderer widgets;
  bool ok = false;
  explicit Screen(Window& window, bool withWidgets) {
    const fs::path& data = DataFolder();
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
    Node* parts = scene.Find("Canvas/BottomSheet/Pages/Page_Parts");
    ok = parts && parts->activeSelf();
  }
};

// With SCREEN_BENCH_PICTURES=DIR each side's last frame is written there, to see that the
// sides draw what they claim.
void RunFrames(benchmark::State& state, Window& window, Scene& scene, size_t triangles,
               const std::string& side) {
  // Unmeasured frames first: what the first frames of a view do once (glyphs rasterised and
  // uploaded, shaders made) is no part of a frame's cost.
  for (int i = 0; i < 30; ++i) {
    window.PumpEvents();
    scene.Step(kDt);
    window.Present();
  }
  for (auto _ : state) {
    window.PumpEvents();
    scene.Step(kDt);
    window.Present();
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  if (const char* dir = std::getenv("SCREEN_BENCH_PICTURES"); dir && RenderTarget::screen()) {
    std::string path = std::string(dir) + "/" + side + "_" + std::to_string(state.range(0)) + "x" +
                       std::to_string(state.range(1)) + ".png";
    Files::WriteAllBytes(path, ImageCodec::EncodePNG(RenderTarget::screen()->ReadPixels()));
  }
}

void BM_Screen(benchmark::State& state, bool withWidgets) {
  Log::SetEcho(false);
  auto window = MakeWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!window) return state.SkipWithError("no headless GL context");
  {
    Screen screen(*window, withWidgets);
    if (!screen.ok) return state.SkipWithError("the configurator's scene did not load as built");
    RunFrames(state, *window, screen.scene, SceneTriangles(screen.scene),
              withWidgets ? "full" : "without_widgets");
    if (withWidgets) {
      state.counters["ui_quads"] = screen.widgets.lastQuadCount();
      state.counters["ui_draws"] = screen.widgets.lastDrawCalls();
    }
  }
  Input::Reset();
}

// What the configurator's view draws, kept apart from its scene: each shown mesh with its
// materials, world pose and layer, the main camera and the light.
struct DrawnBuild {
  struct Part {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    Vector3 position, scale;
    Quaternion rotation;
    int layer = 0;
  };
  std::vector<Part> parts;
  Vector3 cameraPosition;
  Quaternion cameraRotation, lightRotation;
  float fieldOfView = 60, nearClip = 0.3f, farClip = 1000;
  Rect viewport{0, 0, 1, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background, lightColor;
  unsigned cullingMask = 0;
  float lightIntensity = 1;
  bool ok = false;

  explicit DrawnBuild(Window& window) {
    Screen screen(window, false);
    Camera* main = Camera::main();
    std::vector<Light*> lights = Light::All();
    if (!screen.ok || !main || lights.empty()) return;
    for (MeshRenderer* r : MeshRenderer::All()) {
      auto* f = r->node()->GetComponent<MeshFilter>();
      if (!f || !f->mesh) continue;
      Node* n = r->node();
      parts.push_back(
          {f->mesh, r->sharedMaterials, n->position(), n->lossyScale(), n->rotation(), n->layer()});
    }
    cameraPosition = main->node()->position();
    cameraRotation = main->node()->rotation();
    fieldOfView = main->fieldOfView;
    nearClip = main->nearClipPlane;
    farClip = main->farClipPlane;
    viewport = main->rect;
    clearFlags = main->clearFlags;
    background = main->backgroundColor;
    cullingMask = main->cullingMask;
    lightRotation = lights.front()->node()->rotation();
    lightColor = lights.front()->color;
    lightIntensity = lights.front()->intensity;
    ok = true;
  }
};

// The bare renderer drawing the same triangles as the configurator's view: the build's own
// meshes and materials where the build has them, seen by the same camera under the same
// light, in a scene that holds nothing else.
void BM_BareRenderer(benchmark::State& state) {
  Log::SetEcho(false);
  auto window = MakeWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!window) return state.SkipWithError("no headless GL context");
  DrawnBuild build(*window);
  if (!build.ok) return state.SkipWithError("the configurator's scene did not load as built");
  {
    Scene scene;
    size_t triangles = 0;
    for (const DrawnBuild::Part& p : build.parts) {
      Node* n = scene.CreateNode("Part");
      n->SetPosition(p.position);
      n->SetRotation(p.rotation);
      n->SetLocalScale(p.scale);
      n->SetLayer(p.layer);
      n->AddComponent<MeshFilter>()->mesh = p.mesh;
      n->AddComponent<MeshRenderer>()->sharedMaterials = p.materials;
      triangles += p.mesh->triangleCount();
    }
    Node* l = scene.CreateNode("Light");
    l->SetRotation(build.lightRotation);
    Light* light = l->AddComponent<Light>();
    light->color = build.lightColor;
    light->intensity = build.lightIntensity;
    Node* c = scene.CreateNode("Camera");
    c->SetPosition(build.cameraPosition);
    c->SetRotation(build.cameraRotation);
    Camera* camera = c->AddComponent<Camera>();
    camera->fieldOfView = build.fieldOfView;
    camera->nearClipPlane = build.nearClip;
    camera->farClipPlane = build.farClip;
    camera->rect = build.viewport;
    camera->clearFlags = build.clearFlags;
    camera->backgroundColor = build.background;
    camera->cullingMask = build.cullingMask;
    Renderer& renderer = window->renderer();
    scene.SetRenderHook([&renderer, &scene] { renderer.RenderFrame(scene); });
    RunFrames(state, *window, scene, triangles, "bare");
  }
  Input::Reset();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->MinTime(1)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_Screen, full, true)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Screen, without_widgets, false)->Apply(Sizes);
BENCHMARK(BM_BareRenderer)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  // Interleaved repetitions unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  auto given = [&](const char* flag) {
    return std::any_of(argv + 1, argv + argc,
                       [&](const char* a) { return std::string_view(a).starts_with(flag); });
  };
  if (!given("--benchmark_repetitions")) args.push_back(repetitions.data());
  if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
  int n = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(DataFolder(), ec);
  return 0;
}
