// Frames per second of a lit scene of about 100 000 triangles rendered headless at
// 1080x1920 (the configurator's reference size) on whatever GL the machine has.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;

// The static is made on the first call and shared by both benchmarks. A failed Create leaves it
// null for the rest of the process, with no second try, so each caller checks the result before it
// builds a scene.
Window* TheWindow() {
  static std::unique_ptr<Window> w = [] {
    WindowOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    o.samples = 4;
    return Window::Create(o);
  }();
  return w.get();
}

// 5 x 5 spheres of 3 968 triangles (99 200), a ground shadow each, a key light.
struct BenchScene {
  Scene scene;
  Camera* camera = nullptr;
  size_t triangles = 0;

  // Builds the whole scene in place. The sphere mesh, the quad mesh and the shadow material are
  // each made once and shared by all 25 nodes that use them, while every ball gets its own
  // Standard material, so the balls differ in colour, metalness and roughness.
  BenchScene() {
    auto sphere = Primitives::Sphere(0.45f, 64, 32);
    auto quad = Primitives::Quad(1.2f);
    auto shadow = Material::Create("Custom/BlobShadow");
    for (int i = 0; i < 25; ++i) {
      auto m = Material::Create("Standard");
      m->SetColor(Color(0.2f + 0.03f * i, 0.5f, 0.9f - 0.03f * i));
      // The cycles of 3 and 4 differ in length, so 12 balls pass before a pair repeats: ball 7
      // gets metallic 0.45 and roughness 0.85.
      m->SetFloat("_Metallic", (i % 3) * 0.45f);
      m->SetFloat("_Roughness", 0.25f + (i % 4) * 0.2f);
      Node* n = scene.CreateNode("Ball");
      // Integer division picks the row: i = 7 is column 2, row 1, hence (0, 1.45, 0.3). The lowest
      // row sits at y = 0.45, the sphere's radius, so it touches the ground at 0.
      n->SetPosition({(i % 5 - 2) * 1.1f, 0.45f + (i / 5) * 1.0f, (i / 5) * 0.3f});
      n->AddComponent<MeshFilter>()->mesh = sphere;
      n->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
      // Only spheres are counted, 25 x 3 968 = 99 200; the shadow quads are drawn but stay out of
      // the figure.
      triangles += sphere->triangleCount();
      Node* s = scene.CreateNode("Shadow");
      s->SetPosition({n->position().x, 0.0f, n->position().z});
      s->AddComponent<MeshFilter>()->mesh = quad;
      s->AddComponent<MeshRenderer>()->SetSharedMaterial(shadow);
    }
    Node* l = scene.CreateNode("Light");
    l->SetEulerAngles({50, -30, 0});
    l->AddComponent<Light>()->intensity = 2.0f;
    Node* c = scene.CreateNode("Camera");
    c->SetPosition({0, 2.5f, -11});
    c->LookAt({0, 2.4f, 0});
    camera = c->AddComponent<Camera>();
    camera->backgroundColor = Color(0.91f, 0.915f, 0.925f);
    camera->fieldOfView = 45;
    Renderer* r = Renderer::Instance();
    // The hook keeps this object's address, so a BenchScene must stay where it was constructed and
    // not be copied or moved.
    scene.SetRenderHook([r, this] { r->RenderFrame(scene); });
  }
};

// Waits for the GPU by reading one pixel back, so a frame's time is the whole frame's.
void Finish(RenderTarget& t) { benchmark::DoNotOptimize(t.ReadPixels({0, 0, 1, 1})); }

void BM_Frame100kTriangles_1080x1920_MSAA4(benchmark::State& state) {
  if (!TheWindow()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  BenchScene s;
  s.scene.Step(1.0f / 60);  // first frame compiles shaders and uploads meshes
  // The warm-up frame is waited for as well, or its GPU work would run on into the first timed
  // iteration.
  Finish(*RenderTarget::screen());
  for (auto _ : state) {
    s.scene.Step(1.0f / 60);
    Finish(*RenderTarget::screen());
  }
  // A rate counter is divided by the elapsed time, which UseRealTime makes wall-clock time: 120
  // iterations in 2 s give 60.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["triangles"] = static_cast<double>(s.triangles);
}
BENCHMARK(BM_Frame100kTriangles_1080x1920_MSAA4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Frame100kTriangles_1080x1920_NoMSAA(benchmark::State& state) {
  if (!TheWindow()) {
    state.SkipWithError("no headless GL context");
    return;
  }
  BenchScene s;
  auto target = std::make_shared<RenderTarget>(1080, 1920, 24, 1);
  // Sends the same scene to an offscreen target with one sample instead of the window's screen.
  // Finish must therefore read this target, since that is where the frame's work ends up.
  s.camera->targetTexture = target;
  s.scene.Step(1.0f / 60);
  Finish(*target);
  for (auto _ : state) {
    s.scene.Step(1.0f / 60);
    Finish(*target);
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame100kTriangles_1080x1920_NoMSAA)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
