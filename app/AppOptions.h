#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scooter {

// The command line of scooter-configurator (the deployment settings are taken out of it
// first, by engine::Settings).
struct AppOptions {
  std::string dataDir;     // --data-dir DIR: the persistent-data folder (empty: the default)
  std::string contentDir;  // --content-dir DIR: the packaged content folder (empty: the default)
  bool headless = false;   // --headless: no window, same renderer
  int frames = -1;         // --frames N: stop after N frames (-1: run until closed)
  std::string screenshot;  // --screenshot PATH: write the last frame as PNG
  std::string script;      // --script FILE: play a script of user input, then quit
  bool waitIdle = true;    // --no-wait-idle: a --screenshot after --frames N does not wait
                           // for the loads to end
  std::string model;       // --model FILE.glb: show a model instead of the configurator
  int width = 540;         // --width, --height: the window in pixels
  int height = 960;
  bool help = false;  // --help

  // None (and `error`) for a malformed command line.
  static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string* error);
  static std::string Usage();
};

}  // namespace scooter
