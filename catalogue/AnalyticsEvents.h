#pragma once

#include <string>

namespace scooter {

// Named analytics events. Every event is written to the developer log as
// "Analytics event: <name>", which is also how tests observe them.
class AnalyticsEvents {
 public:
  static void LogEvent(const std::string& name);
};

}  // namespace scooter
