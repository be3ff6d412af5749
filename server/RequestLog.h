#pragma once

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace scooter::server {

// One line per request: time, client, method, path, command, status, size and duration.
// Never a body, a query, a password or a token. Safe to write from many threads.
//
// Lines are gathered in memory and written by a thread of the log's own a few times a
// second (or when much has gathered), so answering never waits for the disk. A log file
// (Open) is rotated: past `maxFileBytes` it becomes FILE.1 (replacing an older one) and a
// new FILE begins, so it never grows without bound. When the disk cannot keep up, lines
// beyond `maxPendingBytes` are dropped and counted in the next line written.
class RequestLog {
 public:
  using Sink = std::function<void(const std::string&)>;
  struct Limits {
    size_t maxFileBytes = size_t{64} << 20;
    size_t maxPendingBytes = size_t{8} << 20;
  };

  // `out` may be null (no output); the log does not own it.
  explicit RequestLog(std::FILE* out = stderr);
  // A log file of its own, appended to and rotated; null (with `error`) when it cannot be
  // opened.
  static std::unique_ptr<RequestLog> Open(const std::string& path, Limits limits,
                                          std::string* error);
  ~RequestLog();  // writes what is pending
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // Called with every line at once, in the writing thread (tests).
  void SetSink(Sink sink);
  void Write(const std::string& line);
  // Writes everything pending before returning.
  void Flush();

 private:
  RequestLog(std::FILE* out, std::string path, Limits limits);
  void Run();
  void WriteOut(const std::string& text);

  std::mutex mutex_;
  std::condition_variable wake_, flushed_;
  std::string pending_;
  size_t dropped_ = 0;
  bool stop_ = false;
  unsigned long long requested_ = 0, done_ = 0;  // flush requests and flushes done
  Sink sink_;

  std::FILE* out_;
  std::string path_;  // empty: `out_` is not ours
  Limits limits_;
  size_t fileBytes_ = 0;
  std::thread writer_;
};

}  // namespace scooter::server
