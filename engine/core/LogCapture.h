#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Collects every log line written while it exists; for tests.
class LogCapture {
 public:
  struct Line {
    Log::Level level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(const std::string& text) const;      // a line equal to text
  bool ContainsPart(const std::string& part) const;  // a line holding part
  int Count(const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int sinkId_;
};

}  // namespace engine
