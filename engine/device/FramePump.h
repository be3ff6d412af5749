#pragma once

#include <functional>

namespace engine {

// Runs device services' per-frame work (incoming push messages, due notifications) from the
// frame loop without a component of their own: an ownerless task on the current scene calls
// every registered step once per frame while any is registered.
class FramePump {
 public:
  // Adds a step; returns an id for Remove.
  static int Add(std::function<void()> step);
  static void Remove(int id);
  // Runs every step now (the task does this each frame; tools without a scene may call it).
  static void RunSteps();
  // Starts the task on the current scene when it is not running there.
  static void Ensure();
};

}  // namespace engine
