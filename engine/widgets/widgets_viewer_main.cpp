// Shows a widget scene file (the test fixture by default) in a window, or headless with a
// picture of the last frame:
//   widgets-viewer [--scene FILE] [--rows N] [--size WxH] [--headless] [--frames N]
//                  [--screenshot OUT.png]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/HelpOption.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Files.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/WidgetRenderer.h"
#include "engine/widgets/Widgets.h"

namespace engine {

// The fixture's actions, logged.
class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  void Hit() { Log::Info("clicked " + node()->name()); }
  void SetChoice(int c) { Log::Info("chose " + std::to_string(c)); }
  void Edited(const std::string& s) { Log::Info("text \"" + s + "\""); }
};

}  // namespace engine

// Returns 2 for a bad option, 1 when the window, scene or picture fails, and 0 otherwise.
int main(int argc, char** argv) {
  using namespace engine;
  if (HelpOption::Answered(argc, argv,
                           "widgets-viewer [--scene FILE.json] [--rows N] [--size WxH] "
                           "[--headless] [--frames N] [--screenshot OUT.png]"))
    return 0;
  std::string scenePath = std::string(WIDGETS_TESTDATA) + "/fixture.json";
  std::string screenshot;
  int frames = 0, rows = 50;
  bool headless = false;
  int width = 540, height = 960;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument by advancing the loop's own index, so the loop doesn't read it
    // again as an option. At the end of the line it gives an empty string, which makes a trailing
    // --rows mean 0 rows.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--scene")
      scenePath = next();
    else if (a == "--rows")
      rows = std::atoi(next().c_str());
    else if (a == "--size") {
      std::string v = next();
      // Both numbers must be read: "800x600" passes, "800" alone matches one and is refused.
      if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "widgets-viewer: --size wants WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (a == "--headless")
      headless = true;
    else if (a == "--frames")
      frames = std::atoi(next().c_str());
    else if (a == "--screenshot")
      screenshot = next();
    else {
      std::fprintf(stderr, "widgets-viewer: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  // Zero or fewer frames means no limit in the loop below, so a headless run gets a count of its
  // own to end by.
  if (headless && frames <= 0) frames = 2;

  // Types and methods are registered before LoadScene runs, so a scene that names them can find
  // them.
  RegisterWidgetTypes();
  TypeRegistry::RegisterComponent<Recorder>();
  MethodRegistry::Add<Recorder>("Hit", &Recorder::Hit);
  MethodRegistry::Add<Recorder>("SetChoice", &Recorder::SetChoice);
  MethodRegistry::Add<Recorder>("Edited", &Recorder::Edited);

  WindowOptions wo;
  wo.headless = headless;
  wo.width = width;
  wo.height = height;
  std::string error;
  auto window = Window::Create(wo, &error);
  if (!window) {
    std::fprintf(stderr, "widgets-viewer: %s\n", error.c_str());
    return 1;
  }
  // Takes the size from the window itself, not from the one asked for in the options.
  Input::SetScreenSize(window->width(), window->height());
  int code = 0;
  {
    // This block ends the scene and the widget renderer while the window, which owns the renderer
    // they draw with, is still alive.
    Scene scene;
    if (!SceneLoader::LoadScene(scenePath, scene, &error)) {
      std::fprintf(stderr, "widgets-viewer: %s\n", error.c_str());
      return 1;
    }
    // The fixture's list is filled from its row template, as a screen would at run time.
    if (Node* content = scene.Find("/Canvas/Panel_Parts/Scroll View/Viewport/Content")) {
      // The first child serves as the template and stays in the list; without one, no rows are
      // made. With --rows 3 the copies are Row0 to Row2, added after the existing children.
      Node* tpl = content->GetChild(0);
      for (int i = 0; tpl && i < rows; ++i) {
        Node* row = Instantiate(*tpl, content);
        row->SetName("Row" + std::to_string(i));
        if (Node* n = row->Find("Txt_Name"))
          n->GetComponent<Text>()->text = "Scooter part " + std::to_string(i);
        if (Node* p = row->Find("Txt_Price"))
          p->GetComponent<Text>()->text =
              "<color=#FF5757><s>129.95</s></color> <b><color=#14B6F0>99.95</color></b>";
        // Makes each copy visible whether or not the template itself is active.
        row->SetActive(true);
      }
    }
    Renderer& renderer = window->renderer();
    WidgetRenderer widgets;
    widgets.Attach(renderer);
    // The hook holds references to renderer and scene, so it must not run after this block ends.
    scene.SetRenderHook([&] { renderer.RenderFrame(scene); });
    // Scene time moves by a fixed 1/60 second a frame, whatever the real time taken, so 60 frames
    // are always one second of scene time. With no frame limit, only PumpEvents returning false
    // ends the loop.
    for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
      if (!window->PumpEvents()) break;
      scene.Step(1.0f / 60);
      window->Present();
    }
    // Pixels are read after the last frame, with the renderer still attached. A failure sets the
    // exit code instead of returning, so Detach below still runs.
    if (!screenshot.empty()) {
      auto png = ImageCodec::EncodePNG(renderer.screen().ReadPixels());
      if (png.empty() || !Files::WriteAllBytes(screenshot, png)) {
        std::fprintf(stderr, "widgets-viewer: cannot write %s\n", screenshot.c_str());
        code = 1;
      }
    }
    widgets.Detach();
  }
  return code;
}
