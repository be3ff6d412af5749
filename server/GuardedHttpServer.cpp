#include "server/GuardedHttpServer.h"
#include "server/ConnectionQueue.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace scooter::server {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The longest single wait, so a stop or a deadline is seen soon whatever the client does.
constexpr milliseconds kSlice{100};
// How long an idle keep-alive connection keeps its worker while other connections wait.
constexpr milliseconds kIdleWhileOthersWait{10};

milliseconds Duration(time_t sec, time_t usec) { return milliseconds(sec * 1000 + usec / 1000); }

int PollFor(socket_t sock, short events, milliseconds wait) {
  pollfd p{sock, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, static_cast<int>(std::max<milliseconds::rep>(0, wait.count())));
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

std::string PeerAddress(socket_t sock) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "";
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&addr)->sin_addr, text, sizeof text);
  else if (addr.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&addr)->sin6_addr, text, sizeof text);
  return text;
}

void AddressAndPort(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  auto* sa = reinterpret_cast<sockaddr*>(&addr);
  if ((peer ? ::getpeername(sock, sa, &len) : ::getsockname(sock, sa, &len)) != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    port = ntohs(in6->sin6_port);
  }
  ip = text;
}

void WriteRefusal(socket_t sock) {
  static const std::string body =
      R"({"status":"error","error":"too_many_connections","message":"Too many unfinished )"
      R"(requests from this address; try again shortly"})";
  static const std::string response =
      "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
      std::to_string(body.size()) + "\r\nConnection: close\r\nRetry-After: 5\r\n\r\n" + body;
  (void)::send(sock, response.data(), response.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

}  // namespace

// The socket as httplib reads and writes it, with the request deadline and the slow-request
// bound applied to every read.
class GuardedHttpServer::GuardedStream : public httplib::Stream {
 public:
  GuardedStream(GuardedHttpServer& server, socket_t sock, std::string address)
      : server_(server), sock_(sock), address_(std::move(address)) {}
  ~GuardedStream() override { EndRequest(); }

  // Waits for the first byte of the next request; false when none comes in time or the
  // server stops, or, with `yieldToWaiting`, once the connection was idle for a moment while
  // other connections wait for a worker.
  bool AwaitRequest(milliseconds wait, bool yieldToWaiting) {
    if (pos_ < len_) return true;
    const auto end = Clock::now() + wait;
    const milliseconds slice = yieldToWaiting ? kIdleWhileOthersWait : kSlice;
    while (server_.svr_sock_ != INVALID_SOCKET) {
      auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
      if (left.count() <= 0) return false;
      int r = PollFor(sock_, POLLIN, std::min(left, slice));
      if (r != 0) return r > 0;
      if (yieldToWaiting && server_.MakeWay()) return false;
    }
    return false;
  }
  void BeginRequest() {
    receiving_ = true;
    start_ = Clock::now();
  }
  void EndRequest() {
    receiving_ = false;
    if (slowMarked_) server_.UnmarkSlow(address_);
    slowMarked_ = false;
  }

  bool is_readable() const override { return pos_ < len_ || PollFor(sock_, POLLIN, {}) > 0; }
  bool is_writable() const override {
    return PollFor(sock_, POLLOUT,
                   Duration(server_.write_timeout_sec_, server_.write_timeout_usec_)) > 0;
  }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ == len_ && !Fill()) return -1;
    size_t n = std::min(size, len_ - pos_);
    std::memcpy(ptr, buffer_ + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    for (;;) {
      ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    AddressAndPort(sock_, true, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    AddressAndPort(sock_, false, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  // Refills the buffer; false on the end of the stream, an error, the per-read time-out,
  // the request's deadline or the slow-request bound.
  bool Fill() {
    const auto readEnd =
        Clock::now() + Duration(server_.read_timeout_sec_, server_.read_timeout_usec_);
    const Guard& g = server_.guard_;
    for (;;) {
      const auto now = Clock::now();
      milliseconds wait = std::chrono::duration_cast<milliseconds>(readEnd - now);
      if (receiving_) {
        const auto age = now - start_;
        if (age >= g.requestTimeout) return Cut();
        if (!slowMarked_ && age >= g.slowAfter) {
          if (!server_.MarkSlow(address_)) return Cut();
          slowMarked_ = true;
        }
        wait = std::min(wait, std::chrono::duration_cast<milliseconds>(g.requestTimeout - age));
      }
      if (wait.count() <= 0) return false;
      int r = PollFor(sock_, POLLIN, std::min(wait, kSlice));
      if (r < 0) return false;
      if (r == 0) continue;
      ssize_t n = ::recv(sock_, buffer_, sizeof buffer_, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      pos_ = 0;
      len_ = static_cast<size_t>(n);
      return true;
    }
  }
  bool Cut() {
    ++server_.cut_;
    return false;
  }

  GuardedHttpServer& server_;
  socket_t sock_;
  std::string address_;
  char buffer_[4096];
  size_t pos_ = 0, len_ = 0;
  bool receiving_ = false, slowMarked_ = false;
  Clock::time_point start_;
};

thread_local GuardedHttpServer::GuardedStream* GuardedHttpServer::current_ = nullptr;

void GuardedHttpServer::SetThreads(size_t threads) {
  new_task_queue = [this, threads] {
    auto* queue = new ConnectionQueue(threads);
    queue_ = queue;
    return queue;
  };
}

bool GuardedHttpServer::SetListenBacklog(int backlog) {
  // Listening again on a listening socket only changes its backlog.
  socket_t sock = svr_sock_;
  return sock != INVALID_SOCKET && ::listen(sock, backlog) == 0;
}

bool GuardedHttpServer::MakeWay() {
  ConnectionQueue* queue = queue_;
  return queue && queue->ClaimWaiting();
}

void GuardedHttpServer::RequestRead() {
  if (current_) current_->EndRequest();
}

bool GuardedHttpServer::AddressIsFull(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = slow_.find(address);
  return it != slow_.end() && it->second >= guard_.maxSlowPerAddress;
}

bool GuardedHttpServer::MarkSlow(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  int& n = slow_[address];
  if (n >= guard_.maxSlowPerAddress) {
    if (n == 0) slow_.erase(address);
    return false;
  }
  ++n;
  return true;
}

void GuardedHttpServer::UnmarkSlow(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = slow_.find(address);
  if (it != slow_.end() && --it->second <= 0) slow_.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  std::string address = PeerAddress(sock);
  bool ok = true;
  if (AddressIsFull(address)) {
    ++refused_;
    WriteRefusal(sock);
  } else {
    GuardedStream stream(*this, sock, address);
    current_ = &stream;
    // As httplib's own loop: up to keep_alive_max_count_ requests, the first awaited for the
    // read time-out, the later ones for the keep-alive time-out.
    for (size_t left = keep_alive_max_count_; left > 0; --left) {
      bool first = left == keep_alive_max_count_;
      milliseconds wait = first ? Duration(read_timeout_sec_, read_timeout_usec_)
                                : milliseconds(keep_alive_timeout_sec_ * 1000);
      if (!stream.AwaitRequest(wait, !first)) break;
      stream.BeginRequest();
      bool closed = false;
      // With connections waiting for a worker this answer is the connection's last, so the
      // workers take turns over every client instead of serving a few for long.
      ok = process_request(stream, left == 1 || MakeWay(), closed, {});
      stream.EndRequest();
      if (!ok || closed) break;
    }
    current_ = nullptr;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace scooter::server
