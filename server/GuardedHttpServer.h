#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace scooter::server {

class ConnectionQueue;

// cpp-httplib's server with its connections guarded against clients that hold a worker
// thread without finishing a request (one byte every few seconds, a body that trickles):
//
// - a request (line, headers and body) must arrive within `requestTimeout` of its first
//   byte, whatever the pace of the bytes;
// - a request still arriving after `slowAfter` counts as slow; one client address may have
//   at most `maxSlowPerAddress` slow requests: further ones are cut, and new connections of
//   that address are refused with a 503 while it has that many.
//
// Each worker serves one connection at a time, so without this a handful of slow clients
// leaves everyone else unanswered. For the same reason, while other connections wait for a
// worker, a worker ends its keep-alive connection after the answer in hand, and lets an idle
// one go.
class GuardedHttpServer : public httplib::Server {
 public:
  struct Guard {
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds slowAfter{1000};
    int maxSlowPerAddress = 2;
  };

  void SetGuard(const Guard& guard) { guard_ = guard; }
  const Guard& guard() const { return guard_; }

  // The number of worker threads, each serving one connection at a time.
  void SetThreads(size_t threads);

  // After binding: lets `backlog` connections wait to be accepted. The library listens with
  // a backlog of 5, so under load (keep-alive connections ending and new ones opening) the
  // kernel drops connection attempts, and those clients retry only a second or more later.
  bool SetListenBacklog(int backlog);

  // Called once the current request has been read whole (from the pre-routing handler): its
  // time no longer counts against the deadline.
  static void RequestRead();

  // Connections refused or cut so far (for the log and tests).
  long refusedConnections() const { return refused_; }
  long cutRequests() const { return cut_; }

 private:
  class GuardedStream;
  friend class GuardedStream;
  static thread_local GuardedStream* current_;  // the connection this worker serves

  bool process_and_close_socket(socket_t sock) override;
  // True when this worker should end its connection for one waiting for a worker.
  bool MakeWay();

  // Slow requests per client address.
  bool AddressIsFull(const std::string& address);
  bool MarkSlow(const std::string& address);  // false: over the bound, cut it
  void UnmarkSlow(const std::string& address);

  Guard guard_;
  // The running listen loop's queue (it owns it); read only by that loop's workers.
  std::atomic<ConnectionQueue*> queue_{nullptr};
  std::mutex mutex_;
  std::map<std::string, int> slow_;
  std::atomic<long> refused_{0}, cut_{0};
};

}  // namespace scooter::server
