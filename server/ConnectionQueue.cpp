/*
 * Counts the connections handed to the pool but not yet begun, and hands out at most one claim for
 * each.
 */
#include "server/ConnectionQueue.h"

#include <algorithm>
#include <utility>

namespace scooter::server {

void ConnectionQueue::enqueue(std::function<void()> fn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before the pool has the task: a worker may run Started() at once, and its
    // subtraction would wrap below zero.
    waiting_.store(waiting_.load() + 1);
  }
  pool_.enqueue([this, fn = std::move(fn)] {
    Started();
    fn();
  });
}

void ConnectionQueue::Started() {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t waiting = waiting_.load() - 1;
  waiting_.store(waiting);
  // Whichever connection a worker took, the claims beyond what still waits are done.
  claimed_ = std::min(claimed_, waiting);
}

bool ConnectionQueue::ClaimWaiting() {
  if (waiting_.load(std::memory_order_relaxed) == 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (claimed_ >= waiting_.load()) return false;
  ++claimed_;
  return true;
}

}  // namespace scooter::server
