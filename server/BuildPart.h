#pragma once

#include <string>

namespace scooter::server {

// One part of a build: a catalogue product and its chosen variant ("null" for none).
struct BuildPart {
  int id = 0;
  std::string sku = "null";

  bool operator==(const BuildPart&) const = default;
};

}  // namespace scooter::server
