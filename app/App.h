#pragma once

#include "app/AppOptions.h"

namespace scooter {

// The program: window (or headless context), the scene and the frame loop. Each frame:
// window events into engine::Input, Scene::Step (which renders through its render hook),
// then the window shows the picture.
class App {
 public:
  // Returns the process exit code.
  static int Run(const AppOptions& options);
  // Ends the frame loop after the current frame.
  static void Quit() { quit_ = true; }

 private:
  static inline bool quit_ = false;
};

}  // namespace scooter
