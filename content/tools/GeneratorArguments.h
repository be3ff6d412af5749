#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/HelpOption.h"

namespace scooter::content {

// The command line the source generators share: --source PATH --out PATH [--check].
struct GeneratorArguments {
  std::string source, out;
  bool check = false;

  // Nothing (after printing `usage`) when the arguments are not of that form.
  static std::optional<GeneratorArguments> Parse(int argc, char** argv, const char* usage) {
    GeneratorArguments a;
    if (engine::HelpOption::Answered(argc, argv, usage)) std::exit(0);
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
      std::string arg = argv[i];
      if (arg == "--source" && i + 1 < argc)
        a.source = argv[++i];
      else if (arg == "--out" && i + 1 < argc)
        a.out = argv[++i];
      else if (arg == "--check")
        a.check = true;
      else
        ok = false;
    }
    if (!ok || a.source.empty() || a.out.empty()) {
      std::fprintf(stderr, "usage: %s\n", usage);
      return std::nullopt;
    }
    return a;
  }
};

}  // namespace scooter::content
