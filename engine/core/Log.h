#pragma once

#include <functional>
#include <string>

namespace engine {

// Developer log lines at three levels; never shown to the user.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Info(const std::string& text) { Write(Level::Info, text); }
  static void Warning(const std::string& text) { Write(Level::Warning, text); }
  static void Error(const std::string& text) { Write(Level::Error, text); }
  static void Write(Level level, const std::string& text);

  // Adds a sink that sees every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Whether lines are also printed to standard error (on by default).
  static void SetEcho(bool echo);
  static bool Echo();
};

}  // namespace engine
