// Writes the sample scooter model: make-sample-model OUT.glb
#include <cstdio>

#include "engine/core/HelpOption.h"
#include "engine/device/Files.h"
#include "engine/model/samples/SampleScooter.h"

// Exits with 0 on success or after answering a help option, 1 when the file cannot be written and
// 2 on a wrong argument count.
int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv, "make-sample-model OUT.glb")) return 0;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sample-model OUT.glb\n");
    return 2;
  }
  auto bytes = engine::SampleScooterGlb();
  if (!engine::Files::WriteAllBytes(argv[1], bytes)) return 1;
  return 0;
}
