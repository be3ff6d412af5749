#include "server/ConnectionQueue.h"

#include <utility>

namespace scooter::server {

void ConnectionQueue::enqueue(std::function<void()> fn) {
  waiting_.fetch_add(1, std::memory_order_relaxed);
  pool_.enqueue([this, fn = std::move(fn)] {
    waiting_.fetch_sub(1, std::memory_order_relaxed);
    fn();
  });
}

}  // namespace scooter::server
