/*
 * Works out which compatibility classes a selection rules out, from a table of conflicting pairs
 * plus rules that need two chosen parts at once. The conflict check runs the same rules and keeps
 * only results that are themselves selected, so a new rule takes effect in both.
 */
#include "content/tools/CompatibilityRules.h"

#include <algorithm>
#include <utility>

namespace scooter::content {
namespace {

// Each pair is stored once and read in both directions by IncompatibleClasses, so its reverse need
// not be added.
const std::vector<std::pair<std::string, std::string>>& Table() {
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"wheels 2", "deck 2"}, {"wheels 2", "fork 1"}, {"wheels 2", "fork 3"}, {"clamp 3", "fork 1"},
      {"clamp 3", "fork 2"},  {"clamp 4", "fork 1"},  {"clamp 4", "fork 2"},  {"clamp 2", "bar 2"},
      {"clamp 4", "bar 2"},   {"clamp 2", "bar 3"},   {"clamp 4", "bar 3"},   {"clamp 2", "fork 3"},
      {"clamp 2", "fork 4"}};
  return table;
}

bool Contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

std::vector<std::string> CompatibilityRules::IncompatibleClasses(
    const std::vector<std::string>& selected) {
  std::vector<std::string> out;
  // With "fork 3" and "bar 3" chosen, clamps 1, 2 and 4 are out and "clamp 3" remains. The table
  // then adds "clamp 2" twice more, which is why callers must expect duplicates.
  if (Contains(selected, "fork 3") || Contains(selected, "fork 4")) {
    if (Contains(selected, "bar 3")) {
      out.insert(out.end(), {"clamp 1", "clamp 2", "clamp 4"});
    }
    if (Contains(selected, "clamp 1")) out.push_back("bar 2");
  }
  for (const auto& [first, second] : Table()) {
    if (Contains(selected, first)) {
      out.push_back(second);
    } else if (Contains(selected, second)) {
      // If both classes of a pair are selected, only the second is reported.
      out.push_back(first);
    }
  }
  return out;
}

// Kept by hand: a class new to the rules above must be added here too.
const std::vector<std::string>& CompatibilityRules::RuleClasses() {
  static const std::vector<std::string> classes = {"deck 2",  "fork 1",  "fork 2",  "fork 3",
                                                   "fork 4",  "bar 2",   "bar 3",   "clamp 1",
                                                   "clamp 2", "clamp 3", "clamp 4", "wheels 2"};
  return classes;
}

std::vector<std::string> CompatibilityRules::Conflicts(const std::vector<std::string>& selected) {
  // Exactly the chosen parts the configurator would mark incompatible with this build.
  std::vector<std::string> out;
  for (const std::string& c : IncompatibleClasses(selected)) {
    if (Contains(selected, c) && !Contains(out, c)) out.push_back(c);
  }
  return out;
}

}  // namespace scooter::content
