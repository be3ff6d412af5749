/*
 * Answers which compatibility classes a selection rules out, from fixed data and with no state
 * between calls. IncompatibleTypes starts with the result of ForkRuleConflicts and appends the
 * matches from the table; Conflicts narrows that list to classes that are themselves selected.
 * IsCompatible tests one class against a list worked out beforehand. Matching is by exact,
 * case-sensitive text.
 */
#include "rules/CompatibilityRules.h"

#include <algorithm>

namespace scooter {

namespace {

using Pair = CompatibilityRules::Pair;
// The tests refer to these rows by number, counted from 0: row 7 is "clamp 2" with "bar 2".
constexpr Pair kCompTable[] = {
    {"wheels 2", "deck 2"}, {"wheels 2", "fork 1"}, {"wheels 2", "fork 3"}, {"clamp 3", "fork 1"},
    {"clamp 3", "fork 2"},  {"clamp 4", "fork 1"},  {"clamp 4", "fork 2"},  {"clamp 2", "bar 2"},
    {"clamp 4", "bar 2"},   {"clamp 2", "bar 3"},   {"clamp 4", "bar 3"},   {"clamp 2", "fork 3"},
    {"clamp 2", "fork 4"},
};
static_assert(std::size(kCompTable) == 13);

// The fork rule, applied before the table: with one of these forks selected, each entry whose
// class is also selected rules out its listed classes.
constexpr const char* kForkRuleForks[] = {"fork 3", "fork 4"};
struct ForkRule {
  const char* with;
  std::vector<const char*> rulesOut;
};
const ForkRule kForkRules[] = {
    {"bar 3", {"clamp 1", "clamp 2", "clamp 4"}},
    {"clamp 1", {"bar 2"}},
};

}  // namespace

std::span<const CompatibilityRules::Pair> CompatibilityRules::Table() { return kCompTable; }

std::vector<std::string> CompatibilityRules::ForkRuleConflicts(
    const std::vector<std::string>& selected) {
  auto has = [&](const char* c) {
    return std::find(selected.begin(), selected.end(), c) != selected.end();
  };
  std::vector<std::string> out;
  if (std::any_of(std::begin(kForkRuleForks), std::end(kForkRuleForks), has)) {
    // With "fork 3", "bar 3" and "clamp 1" selected both entries apply, giving clamp 1, clamp 2,
    // clamp 4, then bar 2.
    for (const ForkRule& rule : kForkRules)
      if (has(rule.with)) out.insert(out.end(), rule.rulesOut.begin(), rule.rulesOut.end());
  }
  return out;
}

std::vector<std::string> CompatibilityRules::IncompatibleTypes(
    const std::vector<std::string>& selected) {
  auto has = [&](const char* c) {
    return std::find(selected.begin(), selected.end(), c) != selected.end();
  };
  std::vector<std::string> out = ForkRuleConflicts(selected);
  for (const Pair& row : kCompTable) {
    // With both classes of a row selected just the second is listed, so that row does not report
    // the first.
    if (has(row.first))
      out.push_back(row.second);
    else if (has(row.second))
      out.push_back(row.first);
  }
  return out;
}

bool CompatibilityRules::IsCompatible(const std::string& compAlg,
                                      const std::vector<std::string>& incompatibleTypes) {
  return std::find(incompatibleTypes.begin(), incompatibleTypes.end(), compAlg) ==
         incompatibleTypes.end();
}

std::vector<std::string> CompatibilityRules::RuleClasses() {
  std::vector<std::string> out;
  auto add = [&out](const char* c) {
    // The linear search keeps the classes in the order they are first met.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.emplace_back(c);
  };
  for (const Pair& row : kCompTable) {
    add(row.first);
    add(row.second);
  }
  for (const char* fork : kForkRuleForks) add(fork);
  for (const ForkRule& rule : kForkRules) {
    add(rule.with);
    for (const char* c : rule.rulesOut) add(c);
  }
  return out;
}

std::vector<std::string> CompatibilityRules::Conflicts(const std::vector<std::string>& selected) {
  std::vector<std::string> out;
  // For "clamp 2" and "bar 2" the list is bar 2, clamp 4, bar 3, fork 3, fork 4; only bar 2 is
  // also selected, so it alone is returned.
  for (const std::string& c : IncompatibleTypes(selected)) {
    bool chosen = std::find(selected.begin(), selected.end(), c) != selected.end();
    if (chosen && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

}  // namespace scooter
