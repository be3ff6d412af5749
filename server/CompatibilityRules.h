#pragma once

#include <string>
#include <vector>

namespace scooter::server {

// Which compatibility classes conflict with a selection: the retailer's table of pairs that
// cannot be combined and the fork rule, the same verdict the configurator reaches locally.
// The rules are data (the tables in CompatibilityRules.cpp); nothing else encodes them.
class CompatibilityRules {
 public:
  // The classes that conflict with the selected classes (given in selection order), in rule
  // order; duplicates are kept.
  static std::vector<std::string> IncompatibleTypes(const std::vector<std::string>& selected);
  // A product fits when its class is not among the conflicting ones.
  static bool IsCompatible(const std::string& compAlg,
                           const std::vector<std::string>& incompatibleTypes);
};

}  // namespace scooter::server
