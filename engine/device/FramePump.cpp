/*
 * Keeps a table of steps and one scene task that runs them each frame. The task ends once the
 * table is empty, and Add starts it again through Ensure.
 */
#include "engine/device/FramePump.h"

#include <map>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace engine {

namespace {
struct PumpState {
  std::map<int, std::function<void()>> steps;
  // Ids start at 1, so callers can keep 0 for "no step".
  int nextId = 1;
  TaskHandle task;
  Scene* scene = nullptr;
};
PumpState& S() {
  static auto* s = new PumpState;
  return *s;
}

Task Loop() {
  while (!S().steps.empty()) {
    FramePump::RunSteps();
    co_await NextFrame{};
  }
}
}  // namespace

int FramePump::Add(std::function<void()> step) {
  int id = S().nextId++;
  S().steps[id] = std::move(step);
  Ensure();
  return id;
}

void FramePump::Remove(int id) { S().steps.erase(id); }

void FramePump::RunSteps() {
  auto steps = S().steps;  // a step may add or remove steps
  // Walks the copy but checks the live table: a step removed earlier in this pass is skipped, and
  // one added waits for the next.
  for (auto& [id, step] : steps)
    if (S().steps.count(id)) step();
}

void FramePump::Ensure() {
  PumpState& s = S();
  Scene* scene = Scene::Current();
  // Without a scene the steps stay registered until a later Ensure finds one.
  if (!scene || s.steps.empty()) return;
  if (s.task.Running() && s.scene == scene) return;
  if (s.task.Running()) s.task.Stop();
  s.scene = scene;
  s.task = scene->tasks().Start(Loop(), nullptr);
}

}  // namespace engine
