/*
 * Pairs a brand's id with its name, 0 and empty until filled.
 */
#pragma once

#include <string>

namespace scooter {

struct Brand {
  int id = 0;
  std::string name;
};

}  // namespace scooter
