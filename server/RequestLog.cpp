#include "server/RequestLog.h"

namespace scooter::server {

void RequestLog::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

void RequestLog::Write(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (out_) {
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
  }
  if (sink_) sink_(line);
}

}  // namespace scooter::server
