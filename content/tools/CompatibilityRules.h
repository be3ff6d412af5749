#pragma once

#include <string>
#include <vector>

namespace scooter::content {

// The shop's fit rules between compatibility classes (lower-case "fork 3" ...), the same
// table the configurator applies: the classes a set of chosen parts rules out.
class CompatibilityRules {
 public:
  // Classes that conflict with `selected` (duplicates kept, in rule order).
  static std::vector<std::string> IncompatibleClasses(const std::vector<std::string>& selected);
  // The classes that take part in a rule.
  static const std::vector<std::string>& RuleClasses();
  // The classes of `selected` that the build `selected` rules out; empty when all fit.
  static std::vector<std::string> Conflicts(const std::vector<std::string>& selected);
};

}  // namespace scooter::content
