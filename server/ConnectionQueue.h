#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

namespace scooter::server {

// The server's worker threads and the accepted connections waiting for one. A worker holding
// a keep-alive connection asks it whether to make way: one waiting connection is given one
// worker that makes way, not all of them at once.
class ConnectionQueue : public httplib::TaskQueue {
 public:
  explicit ConnectionQueue(size_t threads) : pool_(threads) {}

  void enqueue(std::function<void()> fn) override;
  void shutdown() override { pool_.shutdown(); }

  // True when a connection waits that no other worker is already making way for; the caller
  // then ends its own connection.
  bool ClaimWaiting();

 private:
  void Started();

  httplib::ThreadPool pool_;
  std::mutex mutex_;
  std::atomic<size_t> waiting_{0};  // changed under the mutex, read without it
  size_t claimed_ = 0;
};

}  // namespace scooter::server
