// bundle-builder SOURCE OUTPUT [--platform NAME]
//
// Builds one asset bundle per folder of SOURCE that holds files, plus the manifest bundle,
// into OUTPUT/<platform>/ (platform "Android" unless given). See engine/bundles/BundleBuilder.h
// for the layout and naming rules.
#include <cstdio>
#include <string>

#include "engine/bundles/BundleBuilder.h"
#include "engine/core/HelpOption.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  const char* usage = "bundle-builder SOURCE OUTPUT [--platform NAME]";
  if (engine::HelpOption::Answered(argc, argv, usage)) return 0;
  std::string source, output;
  engine::BundleBuilder::Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--platform" && i + 1 < argc) {
      options.platform = argv[++i];
    } else if (source.empty()) {
      source = arg;
    } else if (output.empty()) {
      output = arg;
    } else {
      std::fprintf(stderr, "bundle-builder: unexpected argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (source.empty() || output.empty()) {
    std::fprintf(stderr, "usage: bundle-builder SOURCE OUTPUT [--platform NAME]\n");
    return 2;
  }
  engine::BundleBuilder::Report report;
  std::string error;
  bool ok = engine::BundleBuilder::Build(source, output, options, &report, &error);
  for (auto& w : report.warnings) engine::Log::Warning("bundle-builder: " + w);
  if (!ok) {
    engine::Log::Error("bundle-builder: " + error);
    return 1;
  }
  std::printf("%zu bundles and the manifest bundle \"%s\" written to %s/%s\n",
              report.bundles.size(), options.platform.c_str(), output.c_str(),
              options.platform.c_str());
  return 0;
}
