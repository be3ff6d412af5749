#pragma once

#include <httplib.h>

#include <atomic>
#include <cstddef>
#include <functional>

namespace scooter::server {

// The server's worker threads and the accepted connections waiting for one. It counts the
// waiting ones, so a worker holding an idle keep-alive connection can let it go for them.
class ConnectionQueue : public httplib::TaskQueue {
 public:
  explicit ConnectionQueue(size_t threads) : pool_(threads) {}

  void enqueue(std::function<void()> fn) override;
  void shutdown() override { pool_.shutdown(); }

  size_t waiting() const { return waiting_.load(std::memory_order_relaxed); }

 private:
  httplib::ThreadPool pool_;
  std::atomic<size_t> waiting_{0};
};

}  // namespace scooter::server
