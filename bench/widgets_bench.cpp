// Layout, draw-list building, hit tests and GPU drawing of the widget fixture screen with about
// 1 000 widgets (its tab bar, dropdown and input field plus 246 list rows of four widgets).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/GraphicWalker.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/UIDrawList.h"
#include "engine/widgets/UIMeshBuilder.h"
#include "engine/widgets/WidgetRenderer.h"
#include "engine/widgets/Widgets.h"

namespace engine {

// The fixture's rows name this action.
class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  // The handlers are empty, and Screen registers each under its own name, so the fixture's actions
  // have something to refer to without adding work of their own.
  void Hit() {}
  void SetChoice(int) {}
  void Edited(const std::string&) {}
};

}  // namespace engine

namespace {

using namespace engine;

// 246 rows of four widgets make 984; the fixture's other controls bring the rest.
constexpr int kRows = 246;  // about 1 000 graphics in all

struct Screen {
  Scene scene;
  int widgets = 0;

  Screen() {
    // The registries are process-wide while every benchmark builds its own Screen, so the static
    // runs this once. It comes before LoadScene because the scene file refers to these types and
    // methods by name.
    static bool registered = [] {
      RegisterWidgetTypes();
      TypeRegistry::RegisterComponent<Recorder>();
      MethodRegistry::Add<Recorder>("Hit", &Recorder::Hit);
      MethodRegistry::Add<Recorder>("SetChoice", &Recorder::SetChoice);
      MethodRegistry::Add<Recorder>("Edited", &Recorder::Edited);
      return true;
    }();
    (void)registered;
    Log::SetEcho(false);
    // Input state is global too, so it is cleared for each Screen to keep one benchmark from
    // affecting the next.
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    // The fixture is found from this source file's path as the compiler saw it:
    // ".../bench/widgets_bench.cpp" is cut to ".../bench", then "/../engine/widgets/testdata" is
    // added. The source tree must therefore still be there at run time, and a relative path
    // depends on the working directory.
    std::string dir = std::string(__FILE__);
    dir = dir.substr(0, dir.rfind('/')) + "/../engine/widgets/testdata";
    std::string error;
    if (!SceneLoader::LoadScene(dir + "/fixture.json", scene, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    Node* content = scene.Find("/Canvas/Panel_Parts/Scroll View/Viewport/Content");
    // The first child of the list serves as the row template and must exist in the fixture; the
    // copies are added under the same parent.
    Node* rowTemplate = content->GetChild(0);
    for (int i = 0; i < kRows; ++i) {
      Node* row = Instantiate(*rowTemplate, content);
      row->Find("Txt_Name")->GetComponent<Text>()->text = "Scooter part " + std::to_string(i);
      row->Find("Txt_Price")->GetComponent<Text>()->text =
          "<color=#FF5757><s>129.95</s></color> <b><color=#14B6F0>99.95</color></b>";
      row->SetActive(true);
    }
    // One frame is run before counting, with the new rows in place. The count is of the graphics
    // the walker collects, not of scene nodes.
    scene.Step(1.0f / 60);
    std::vector<GraphicEntry> entries;
    GraphicWalker::Collect(entries);
    widgets = static_cast<int>(entries.size());
  }
};

void BM_WidgetsLayout(benchmark::State& state) {
  Screen s;
  // Nothing changes between passes, so this times repeated updates of an unchanged screen.
  for (auto _ : state) Canvas::ForceUpdateCanvases();
  state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_WidgetsLayout)->Unit(benchmark::kMicrosecond);

void BM_WidgetsLayoutAndDrawList(benchmark::State& state) {
  Screen s;
  UIDrawList list;
  for (auto _ : state) {
    Canvas::ForceUpdateCanvases();
    // The list outlives each pass, so it is emptied first; otherwise quads would pile up and the
    // counters below would grow with the number of iterations instead of describing one frame.
    list.Clear();
    UIMeshBuilder(list).BuildAll();
    benchmark::DoNotOptimize(list.vertices.data());
  }
  state.counters["widgets"] = s.widgets;
  state.counters["quads"] = list.quadCount();
  state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_WidgetsLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_WidgetsHitTest(benchmark::State& state) {
  Screen s;
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    // The point is in the middle of the 1080-wide screen. The event system comes from the loaded
    // fixture, so the Screen has to stay alive through the loop.
    EventSystem::current()->RaycastAll(Vector2(540, 1200), hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["widgets"] = s.widgets;
}
BENCHMARK(BM_WidgetsHitTest)->Unit(benchmark::kMicrosecond);

// The whole frame of the widget pass on the GPU (Mesa llvmpipe here), read back to finish it.
void BM_WidgetsFrameOnGpu(benchmark::State& state) {
  static std::unique_ptr<Window> window = [] {
    WindowOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    return Window::Create(o);
  }();
  // Checked before the Screen, target and renderer are made, since drawing needs the window's GL
  // context.
  if (!window) {
    state.SkipWithError("no headless GL context");
    return;
  }
  Screen s;
  RenderTarget target(1080, 1920, 0, 1);
  WidgetRenderer widgets;
  // The scene is not stepped here, so component updates stay out of the time. Reading a single
  // pixel is enough to make the loop wait for the drawing.
  for (auto _ : state) {
    widgets.Draw(&target);
    auto px = target.ReadPixels(RectInt{0, 0, 1, 1});
    benchmark::DoNotOptimize(px.data.data());
  }
  state.counters["widgets"] = s.widgets;
  // Both figures describe the last Draw alone, which stands for the others because the screen
  // stays the same.
  state.counters["quads"] = widgets.lastQuadCount();
  state.counters["drawCalls"] = widgets.lastDrawCalls();
}
BENCHMARK(BM_WidgetsFrameOnGpu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
