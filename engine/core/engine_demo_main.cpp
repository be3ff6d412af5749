// A small headless run of the engine core: a scene, components and tasks stepped for a few
// frames at a fixed frame time, printing what happened.
#include <cstdio>
#include <string>

#include "engine/core/HelpOption.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

// Turns its node about the y axis in proportion to frame time, so the speed does not depend on the
// frame rate: at 90 degrees per second, a step of 1/30 s adds 3 degrees.
class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
 public:
  float degreesPerSecond = 90;

 protected:
  void Start() override {
    std::printf("frame %d: %s starts\n", engine::Time::frameCount(), node()->name().c_str());
  }
  void Update() override {
    node()->Rotate(engine::Vector3(0, 1, 0), degreesPerSecond * engine::Time::deltaTime());
  }
};

class Loader : public engine::Component {
  ENGINE_COMPONENT(Loader)
 protected:
  // Start returns as soon as Load reaches its first wait; the scheduler carries on from there.
  void Start() override { StartTask(Load()); }

 private:
  // The pointer is kept across the wait, so the text must outlive the task, as the string literals
  // passed by Load do.
  engine::Task Step(const char* what, float seconds) {
    co_await engine::Seconds{seconds};
    std::printf("frame %d (t=%.2f s): %s done\n", engine::Time::frameCount(), engine::Time::time(),
                what);
  }
  engine::Task Load() {
    std::printf("frame %d: loading starts\n", engine::Time::frameCount());
    co_await Step("catalogue", 0.2f);
    // Begins only when the first step has ended, so the two waits add up to about 0.5 s.
    co_await Step("models", 0.3f);
    co_await engine::EndOfFrame{};
    auto* spinner = node()->scene()->Find("Deck")->GetComponent<Spinner>();
    std::printf("frame %d: ready, deck turned to %.1f degrees\n", engine::Time::frameCount(),
                spinner->node()->localEulerAngles().y);
    engine::Destroy(spinner->node());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv,
                                   "engine-demo (runs a short scene and prints its frames)"))
    return 0;
  engine::Log::SetEcho(false);
  engine::Scene scene;
  scene.CreateNode("Deck")->AddComponent<Spinner>();
  scene.CreateNode("ServerAPI")->AddComponent<Loader>();
  // Thirty steps make one second, enough for loading to end and the deck to be destroyed before
  // the count below.
  for (int i = 0; i < 30; ++i) scene.Step(1.0f / 30.0f);
  std::printf("after %d frames: %zu top-level nodes left\n", scene.frameCount(),
              scene.RootNodes().size());
  return 0;
}
