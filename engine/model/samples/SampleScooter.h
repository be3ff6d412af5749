#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A small stunt scooter as a GLB: deck with griptape, fork, two wheels, bar with grips, and
// the attach points as empty named nodes. About 0.9 m tall, front towards +Z.
std::vector<uint8_t> SampleScooterGlb();

}  // namespace engine
