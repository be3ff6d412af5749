/*
 * Reports a named event as one info line in the log.
 */
#include "catalogue/AnalyticsEvents.h"

#include "engine/core/Log.h"

namespace scooter {

void AnalyticsEvents::LogEvent(const std::string& name) {
  engine::Log::Info("Analytics event: " + name);
}

}  // namespace scooter
