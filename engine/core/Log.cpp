/*
 * Sends each log line to standard error, if echo is on, and then to every registered sink in the
 * order they were added. The sinks and the echo flag live in one function-local static, created on
 * first use. LogCapture is such a sink: it registers itself on construction and stores lines until
 * its destructor removes it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

#include "engine/core/LogCapture.h"

namespace engine {

namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool echo = true;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* LevelName(Log::Level level) {
  switch (level) {
    case Log::Level::Info:
      return "info";
    case Log::Level::Warning:
      return "warning";
    case Log::Level::Error:
      return "error";
  }
  return "";
}
}  // namespace

void Log::Write(Level level, const std::string& text) {
  LogState& s = State();
  if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
  // A sink may add or remove sinks; walk a copy.
  auto sinks = s.sinks;
  // Because a copy is walked, a sink removed during this loop still receives the current line, and
  // one added now starts with the next line.
  for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  // Ids count up and are not reused, so removing an old id twice cannot hit a newer sink.
  int id = s.nextId++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }
void Log::SetEcho(bool echo) { State().echo = echo; }
bool Log::Echo() { return State().echo; }

LogCapture::LogCapture() {
  // The sink holds this, so the object must stay at its address until the destructor unregisters
  // it.
  sinkId_ = Log::AddSink([this](Log::Level level, const std::string& text) {
    lines_.push_back({level, text});
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::ContainsPart(const std::string& part) const {
  for (auto& l : lines_)
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(const std::string& text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

}  // namespace engine
