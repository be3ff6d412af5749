#pragma once

#include "app/AppOptions.h"

namespace scooter {

// The program: window (or headless context), the scene and the frame loop. Each frame:
// window events into engine::Input, Scene::Step (which renders through its render hook),
// then the window shows the picture.
class App {
 public:
  // Returns the process exit code. engine::Application::Quit ends the loop.
  static int Run(const AppOptions& options);
};

}  // namespace scooter
