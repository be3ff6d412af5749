#pragma once

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace scooter::server {

// One line per request: time, client, method, path, command, status, size and duration.
// Never a body, a query, a password or a token. Safe to write from many threads.
class RequestLog {
 public:
  using Sink = std::function<void(const std::string&)>;

  // `out` may be null (no output); the log does not own it.
  explicit RequestLog(std::FILE* out = stderr) : out_(out) {}

  void SetSink(Sink sink);
  void Write(const std::string& line);

 private:
  std::mutex mutex_;
  std::FILE* out_;
  Sink sink_;
};

}  // namespace scooter::server
