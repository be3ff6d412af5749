#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"

int main(int argc, char** argv) {
  // The deployment settings come from the content folder's settings.json, which the command
  // line may move, and the command line may override each of them.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--content-dir") engine::Application::SetDataPath(argv[i + 1]);
  // The deployment settings are known keys even without a settings file, so their flags are
  // always taken; an empty value leaves the built-in address.
  using engine::Settings;
  for (const char* key : {Settings::kProductionServer, Settings::kTestServer, Settings::kWebShop,
                          Settings::kMapsSite})
    if (!Settings::Has(key)) Settings::Set(key, "");
  std::string settingsFile = engine::Application::dataPath() + "/settings.json";
  if (!engine::Settings::LoadFile(settingsFile))
    engine::Log::Warning("No deployment settings read from " + settingsFile);
  std::vector<std::string> args;
  for (auto& [index, arg] : engine::Settings::ApplyArguments(argc, argv)) args.push_back(arg);

  std::string error;
  auto options = scooter::AppOptions::Parse(args, &error);
  if (!options) {
    std::fprintf(stderr, "scooter-configurator: %s\n%s", error.c_str(),
                 scooter::AppOptions::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", scooter::AppOptions::Usage().c_str());
    return 0;
  }
  return scooter::App::Run(*options);
}
