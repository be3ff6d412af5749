/*
 * Formats an event as one line of JSON, logs it and appends it to a file. Both LogEvent forms end
 * in the same path: the enabled flag is tested, FormatLine builds the text with the current UTC
 * time, then the log and the file receive it. The file path and the flag are static state shared
 * by the whole process.
 */
#include "engine/device/Analytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/json/JsonBuilder.h"

namespace engine {

namespace {
struct AnalyticsState {
  std::string path;
  bool enabled = true;
};
AnalyticsState& S() {
  static AnalyticsState s;
  return s;
}

std::string UtcNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  // The part below one second, which std::tm cannot hold: for 10:00:00.125 this is 125.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}
}  // namespace

std::string Analytics::FormatLine(std::string_view name, const Parameters& parameters,
                                  std::string_view time) {
  std::string line = "{\"time\":";
  AppendJsonString(line, time);
  line += ",\"event\":";
  AppendJsonString(line, name);
  line += ",\"parameters\":{";
  bool first = true;
  for (auto& [key, value] : parameters) {
    if (!first) line.push_back(',');
    first = false;
    AppendJsonString(line, key);
    line.push_back(':');
    if (auto* s = std::get_if<std::string>(&value)) {
      AppendJsonString(line, *s);
    } else if (auto* i = std::get_if<std::int64_t>(&value)) {
      line += std::to_string(*i);
    } else {
      double d = std::get<double>(value);
      char buf[32];
      if (std::isfinite(d)) {
        // Seventeen significant digits let a double be read back exactly. The longest result has
        // 24 characters, so it fits the buffer with its ending null.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        line += buf;
      } else {
        line += "null";  // JSON has no infinities
      }
    }
  }
  line += "}}";
  return line;
}

// A failed write costs the event its place in the file but does not reach the caller; it leaves
// just a warning.
void Analytics::LogEvent(std::string_view name, const Parameters& parameters) {
  if (!S().enabled) return;
  std::string line = FormatLine(name, parameters, UtcNow());
  Log::Info("Analytics: " + line);
  // One whole line per append, so a reader never sees half an event.
  if (!Files::AppendAllText(logPath(), line + "\n"))
    Log::Warning("Analytics: could not write " + logPath());
}

void Analytics::LogEvent(std::string_view name, std::string_view parameter, Value value) {
  LogEvent(name, Parameters{{std::string(parameter), std::move(value)}});
}

std::string Analytics::logPath() {
  // An empty path means the default, which is worked out on each call and so follows a later
  // change of the data folder.
  if (!S().path.empty()) return S().path;
  return Files::Combine(Application::persistentDataPath(), "analytics.jsonl");
}

void Analytics::SetLogPath(std::string path) { S().path = std::move(path); }

void Analytics::SetEnabled(bool enabled) { S().enabled = enabled; }

}  // namespace engine
