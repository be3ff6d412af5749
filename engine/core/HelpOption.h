#pragma once

#include <cstdio>
#include <cstring>

namespace engine {

// Every program of the build answers --help: its usage on standard output and exit status 0,
// looked for before any other argument is read, so "--help" is never taken for a file name.
struct HelpOption {
  // True (after printing "usage: " and `usage`) when an argument is --help.
  static bool Answered(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--help") == 0) {
        std::printf("usage: %s\n", usage);
        return true;
      }
    }
    return false;
  }
};

}  // namespace engine
