// The configurator's authoring tools without a window, for the content build:
//
//   scooter-authoring render-variants OUT [--angles 0,3,6] [--angles-count N] [--products IDS]
//                     [--fake] [--resume] [--width W] [--height H] [--scale S] [--jobs N]
//   scooter-authoring completes DIR
//
// Both start the configurator's scene (catalogue, part loader, builder) headless; every
// configurator setting applies (--content-dir, --data-dir, --production-server URL, ...).
// render-variants runs the variant renderer into OUT/screens/{angle}; Ctrl+C stops it after
// the picture in hand and --resume carries on with the angles not yet done. With --jobs N each
// angle is rendered by a process of its own, N at a time. completes reads
// DIR/completes_3.txt and writes DIR/completes_3.json and DIR/products.json anew.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/ConfiguratorScene.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/HelpOption.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tools/CompleteScooterParser.h"
#include "tools/ScooterControler.h"

namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler. The spawning loop and the render loop look at it between steps and wind down by
// themselves.
volatile std::sig_atomic_t interrupted = 0;
void OnInterrupt(int) { interrupted = 1; }

const char* const kUsage =
    "scooter-authoring render-variants OUT [--angles LIST] [--angles-count N] [--products IDS]\n"
    "                         [--fake] [--resume] [--width W] [--height H] [--scale S]\n"
    "       scooter-authoring completes DIR\n"
    "       (with any configurator setting: --content-dir DIR, --data-dir DIR, "
    "--production-server URL ...)";

// Hands back 2, so main can print the problem and leave in one return statement. Elsewhere 1
// stands for a failure and 3 for a render run that was stopped or left incomplete.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "%s\nusage: %s\n", problem.c_str(), kUsage);
  return 2;
}

// One bad item spoils the whole list: "0,3,6" becomes {0, 3, 6}, while "0,,6", "3x" and "-1" give
// nullopt. The upper limit keeps the value within int and also catches numbers too long for
// strtol, which then returns the largest long.
std::optional<std::vector<int>> IntList(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    long v = std::strtol(item.c_str(), &end, 10);
    // The empty item needs its own check: strtol stops at once on the terminating zero, so *end
    // alone would look like a number read to its end.
    if (item.empty() || *end || v < 0 || v > 1000000000) return std::nullopt;
    out.push_back(static_cast<int>(v));
  }
  if (out.empty()) return std::nullopt;
  return out;
}

// Runs this program once per angle, `jobs` at a time, with the same arguments but for
// --jobs and --angles; the exit code is the worst of theirs.
int RenderInProcesses(int argc, char** argv, const std::vector<int>& angles, int jobs) {
  // The command, the folder and the settings flags are passed on as they were typed. --jobs must
  // be dropped, or the child would start processes itself instead of rendering; --angles makes way
  // for the single angle added below.
  std::vector<std::string> base;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--jobs" || a == "--angles") && i + 1 < argc) {
      ++i;
      continue;
    }
    base.push_back(a);
  }
  int worst = 0;
  size_t next = 0;
  int running = 0;
  // Fills up to `jobs` places, then waits for one child before filling again. With angles 0, 3, 6
  // and two jobs, 0 and 3 start together and 6 starts when either ends. After an interrupt no
  // further child starts, but the running ones are still waited for.
  while (next < angles.size() || running > 0) {
    while (running < jobs && next < angles.size() && !interrupted) {
      std::vector<std::string> args = base;
      args.push_back("--angles");
      args.push_back(std::to_string(angles[next++]));
      // The pointers lead into args, so args must be complete by now and must outlive the spawn
      // call. The list ends with a null pointer, as exec-style calls require.
      std::vector<char*> cargs{const_cast<char*>("/proc/self/exe")};
      for (auto& a : args) cargs.push_back(a.data());
      cargs.push_back(nullptr);
      pid_t pid = 0;
      if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, cargs.data(), environ) != 0) {
        std::fprintf(stderr, "scooter-authoring: cannot start a render process\n");
        worst = 1;
        // Gives up the remaining angles without leaving the outer loop, so the children already
        // running are still collected.
        next = angles.size();
        break;
      }
      ++running;
    }
    // An interrupt can leave angles over with no child running; there is nothing to wait for then.
    if (running == 0) break;
    int status = 0;
    if (::wait(&status) < 0) {
      // A signal ended the wait, not a child, so the count of running children stays as it is.
      if (errno == EINTR) continue;
      break;
    }
    --running;
    // A child killed by a signal has no exit code of its own and counts as 1.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    worst = std::max(worst, code);
  }
  // Angles never started make the run incomplete, even if the children that did run all returned
  // 0.
  if (interrupted && next < angles.size()) worst = std::max(worst, 3);
  return worst;
}

// The defaults hold when a flag is absent. With jobs at 0 this process renders the pictures
// itself; any other value hands them to child processes.
struct Options {
  std::string command, target;
  std::vector<int> angles, products;
  int anglesCount = 12, width = 600, height = 750, jobs = 0;
  float scale = 1;
  bool fake = false, resume = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv, kUsage)) return 0;
  // The settings file lies in the content folder, so this flag has to be found before the real
  // parsing, which needs the settings applied first.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--content-dir") engine::Application::SetDataPath(argv[i + 1]);
  engine::Settings::LoadFile(
      engine::Files::Combine(engine::Application::dataPath(), "settings.json"));
  std::vector<std::string> args;
  for (auto& [index, arg] : engine::Settings::ApplyArguments(argc, argv)) args.push_back(arg);

  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not meet it again as an argument of its own.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // Leaves out untouched on failure. A missing value is tested before *end, because end is still
    // null in that case.
    auto number = [&](int& out, int min, int max) {
      auto v = value();
      char* end = nullptr;
      long n = v ? std::strtol(v->c_str(), &end, 10) : 0;
      if (!v || v->empty() || *end || n < min || n > max) return false;
      out = static_cast<int>(n);
      return true;
    };
    // The content folder took effect before the settings were read; here its value is just checked
    // and skipped.
    if (a == "--content-dir" || a == "--data-dir") {
      auto v = value();
      if (!v || v->empty()) return Usage(a + " needs a folder");
      if (a == "--data-dir") engine::Application::SetPersistentDataPath(*v);
    } else if (a == "--angles" || a == "--products") {
      auto v = value();
      auto list = v ? IntList(*v) : std::nullopt;
      if (!list) return Usage(a + " needs a comma-separated list of numbers");
      (a == "--angles" ? o.angles : o.products) = *list;
    } else if (a == "--angles-count") {
      if (!number(o.anglesCount, 1, 360)) return Usage("--angles-count needs 1 to 360");
    } else if (a == "--jobs") {
      if (!number(o.jobs, 1, 64)) return Usage("--jobs needs 1 to 64");
    } else if (a == "--width") {
      if (!number(o.width, 16, 8192)) return Usage("--width needs 16 to 8192");
    } else if (a == "--height") {
      if (!number(o.height, 16, 8192)) return Usage("--height needs 16 to 8192");
    } else if (a == "--scale") {
      auto v = value();
      char* end = nullptr;
      double s = v ? std::strtod(v->c_str(), &end) : 0;
      if (!v || v->empty() || *end || s < 0.25 || s > 4) return Usage("--scale needs 0.25 to 4");
      o.scale = static_cast<float>(s);
    } else if (a == "--fake") {
      o.fake = true;
    } else if (a == "--resume") {
      o.resume = true;
    } else if (a == "--help" || a == "-h") {
      return Usage("");
    } else if (!a.empty() && a[0] != '-' && o.command.empty()) {
      // The first bare word is the command and the second its folder; a third falls through to the
      // unknown argument message.
      o.command = a;
    } else if (!a.empty() && a[0] != '-' && o.target.empty()) {
      o.target = a;
    } else {
      return Usage("unknown argument: " + a);
    }
  }
  if ((o.command != "render-variants" && o.command != "completes") || o.target.empty())
    return Usage("a command and its folder are needed");

  // Branches off before a window or scene exists: the parent needs neither, as the children build
  // their own.
  if (o.command == "render-variants" && o.jobs > 0) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // Without a list the angles run from 0 to anglesCount - 1, so the default of 12 gives 0 to 11.
    std::vector<int> list = o.angles;
    if (list.empty())
      for (int a = 0; a < o.anglesCount; ++a) list.push_back(a);
    return RenderInProcesses(argc, argv, list, o.jobs);
  }

  engine::Log::SetEcho(true);
  engine::WindowOptions wo;
  wo.headless = true;
  wo.width = 64;  // the configurator's own view is not looked at
  wo.height = 64;
  wo.samples = 1;
  std::string error;
  auto window = engine::Window::Create(wo, &error);
  if (!window) {
    std::fprintf(stderr, "scooter-authoring: %s\n", error.c_str());
    return 1;
  }
  engine::Scene scene;
  // The hook refers to both the window and the scene. The window is declared first and therefore
  // destroyed last, after the scene that holds the hook.
  scene.SetRenderHook([&] { window->renderer().RenderFrame(scene); });
  scooter::ConfiguratorScene configurator = scooter::ConfiguratorScene::Build(scene, &error);
  if (!configurator.api) {
    std::fprintf(stderr, "scooter-authoring: %s\n", error.c_str());
    return 1;
  }
  // Nobody looks at the shop's screens here: they would only fetch product pictures.
  if (configurator.canvas) configurator.canvas->SetActive(false);
  // Advances the scene by a fixed sixtieth of a second, however long the step really takes.
  auto step = [&] {
    window->PumpEvents();
    scene.Step(1.0f / 60.0f);
  };
  // Gives up after 6000 steps, which is 100 seconds of scene time, so a start-up that never
  // finishes cannot hang a content build.
  for (int i = 0; i < 6000 && !configurator.api->IsReady(); ++i) step();
  if (!configurator.api->IsReady()) {
    std::fprintf(stderr, "scooter-authoring: the configurator did not finish starting\n");
    return 1;
  }

  if (o.command == "completes") {
    auto* parser = scene.FindDeep("CompleteScooterParser")
                       ? scene.FindDeep("CompleteScooterParser")
                             ->GetComponent<scooter::CompleteScooterParser>()
                       : nullptr;
    if (!parser) {
      std::fprintf(stderr, "scooter-authoring: the scene has no CompleteScooterParser\n");
      return 1;
    }
    // back() needs a non-empty string; the check of command and folder above has made sure of
    // that. The file names are appended directly to this path, hence the closing slash.
    parser->path = o.target.back() == '/' ? o.target : o.target + "/";
    parser->CompletesFromSheet();
    parser->CollectProducts();
    // The old results go before the new ones are saved, so a failed save is not hidden by files of
    // an earlier run.
    engine::Files::Delete(parser->path + parser->filename_out);
    engine::Files::Delete(parser->path + parser->filename_out_for_parts);
    bool ok = parser->SaveToJSON() && parser->SaveProductsToJSON();
    std::printf("%zu complete scooters, %zu products\n", parser->completes.size(),
                parser->parts.size());
    // An empty list counts as a failure even when both files were written.
    return ok && !parser->completes.empty() ? 0 : 1;
  }

  engine::Node* node = scene.FindDeep("ScooterControler");
  auto* renderer = node ? node->GetComponent<scooter::ScooterControler>() : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "scooter-authoring: the scene has no ScooterControler\n");
    return 1;
  }
  renderer->outputFolder = o.target;
  renderer->angles = o.angles;
  renderer->anglesCount = o.anglesCount;
  renderer->singleProductID = o.products;
  renderer->fakeRender = o.fake;
  renderer->resume = o.resume;
  // This is the size asked for on the command line, independent of the 64 by 64 window created
  // above.
  renderer->width = o.width;
  renderer->height = o.height;
  renderer->scale = o.scale;
  // The builder's start-up scooter must stand before the first picture.
  for (int i = 0; i < 600 && scooter::ScooterBuilder::Instance() &&
                  scooter::ScooterBuilder::Instance()->RunningTaskCount() > 0;
       ++i)
    step();
  // The wait above ends after 600 steps, 10 seconds of scene time, even if the builder still has
  // tasks.
  if (!renderer->StartRun()) return 1;
  // Installed this late so that Ctrl+C during start-up still ends the program at once.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  // Stop is a request: the scene has to keep stepping until the renderer itself reports the end of
  // the run.
  while (renderer->renderInProgress) {
    if (interrupted && !renderer->stopRequested()) renderer->Stop();
    step();
  }
  return renderer->lastRunCompleted() ? 0 : 3;
}
