#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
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
