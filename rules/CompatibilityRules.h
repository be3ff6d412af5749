#pragma once

#include <span>
#include <string>
#include <vector>

namespace scooter {

// Which compatibility classes conflict with a selection: the retailer's table of pairs that
// cannot be combined and the fork rule. The configurator's selection, the server's verdicts
// and the content checks all read them from here.
class CompatibilityRules {
 public:
  // Two classes that cannot be combined: when the first is selected the second conflicts,
  // else when the second is selected the first does. Row order gives the list order.
  struct Pair {
    const char* first;
    const char* second;
  };
  static std::span<const Pair> Table();

  // The fork rule, applied before the table: the classes it rules out for the selected
  // classes (none unless "fork 3" or "fork 4" is selected), in rule order.
  static std::vector<std::string> ForkRuleConflicts(const std::vector<std::string>& selected);

  // The classes that conflict with the selected classes (given in selection order), in rule
  // order; duplicates are kept.
  static std::vector<std::string> IncompatibleTypes(const std::vector<std::string>& selected);
  // A product fits when its class is not among the conflicting ones.
  static bool IsCompatible(const std::string& compAlg,
                           const std::vector<std::string>& incompatibleTypes);
  // Every class that takes part in a rule.
  static std::vector<std::string> RuleClasses();
  // The classes of `selected` that the selection itself rules out, each once; empty when
  // every chosen part fits the others.
  static std::vector<std::string> Conflicts(const std::vector<std::string>& selected);
};

}  // namespace scooter
