#include "server/CompatibilityRules.h"

#include <algorithm>

namespace scooter::server {

namespace {

// Pairs of classes that cannot be combined: when the first is selected the second conflicts,
// else when the second is selected the first does. Row order matters for the list order.
struct Pair {
  const char* first;
  const char* second;
};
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

std::vector<std::string> CompatibilityRules::IncompatibleTypes(
    const std::vector<std::string>& selected) {
  auto has = [&](const char* c) {
    return std::find(selected.begin(), selected.end(), c) != selected.end();
  };
  std::vector<std::string> out;
  if (std::any_of(std::begin(kForkRuleForks), std::end(kForkRuleForks), has)) {
    for (const ForkRule& rule : kForkRules)
      if (has(rule.with)) out.insert(out.end(), rule.rulesOut.begin(), rule.rulesOut.end());
  }
  for (const Pair& row : kCompTable) {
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

}  // namespace scooter::server
