#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Named analytics events. Each event becomes one JSON line in the persistent-data folder
// ("analytics.jsonl") and an information line in the log:
//   {"time":"2026-05-01T10:00:00.125Z","event":"login","parameters":{"method":"email"}}
class Analytics {
 public:
  // The standard events.
  static constexpr const char* EVENT_LOGIN = "login";
  static constexpr const char* EVENT_SIGN_UP = "sign_up";
  static constexpr const char* EVENT_SHARE = "share";
  static constexpr const char* EVENT_BEGIN_CHECKOUT = "begin_checkout";

  using Value = std::variant<std::string, std::int64_t, double>;
  using Parameters = std::vector<std::pair<std::string, Value>>;

  static void LogEvent(std::string_view name, const Parameters& parameters = {});
  static void LogEvent(std::string_view name, std::string_view parameter, Value value);

  // Where the lines go; <persistent-data folder>/analytics.jsonl unless set.
  static std::string logPath();
  static void SetLogPath(std::string path);
  // Off: events are neither written nor logged.
  static void SetEnabled(bool enabled);

  // The line written for an event (without the line break).
  static std::string FormatLine(std::string_view name, const Parameters& parameters,
                                std::string_view time);
};

}  // namespace engine
