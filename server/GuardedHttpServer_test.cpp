// Clients that hold a connection by sending their request a byte at a time must not leave
// everyone else unanswered. Every client here runs on loopback for a bounded time.
#include "server/GuardedHttpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::ServerFixture;

int Port(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

// Sends `request` one byte per `pace` from `source` (another loopback address), reconnecting
// whenever the server closes the connection, until `until`. Counts the connections the
// server ended before the request was sent whole.
void TrickleUntil(const std::string& source, int port, const std::string& request,
                  std::chrono::milliseconds pace, Clock::time_point until,
                  std::atomic<int>& endedByServer) {
  while (Clock::now() < until) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(s, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
      ::close(s);
      std::this_thread::sleep_for(50ms);
      continue;
    }
    bool ended = false;
    for (size_t i = 0; i < request.size() && Clock::now() < until && !ended; ++i) {
      ended = ::send(s, &request[i], 1, MSG_NOSIGNAL) != 1;
      std::this_thread::sleep_for(pace);
      char b;
      ssize_t n = ::recv(s, &b, 1, MSG_DONTWAIT);
      ended = ended || n == 0 || (n > 0);  // closed, or refused with an answer
    }
    if (ended) ++endedByServer;
    ::close(s);
    std::this_thread::sleep_for(50ms);
  }
}

const std::string kSlowRequest =
    "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
    "Content-Length: 24\r\n\r\n{\"command\":\"get_promo\"}";

TEST(GuardedHttpServerTest, EightSlowClientsLeaveNormalClientsAnswered) {
  ServerFixture server;  // four worker threads
  ASSERT_TRUE(server.server);
  std::atomic<int> ended{0};
  const auto until = Clock::now() + 6s;
  std::vector<std::thread> slow;
  for (int i = 0; i < 8; ++i)
    slow.emplace_back(TrickleUntil, "127.0.0.2", Port(server.url), kSlowRequest, 200ms, until,
                      std::ref(ended));
  std::this_thread::sleep_for(300ms);  // every worker is taken by now
  int answered = 0;
  for (int i = 0; i < 8; ++i) {
    testing::HttpResponse r = server.Post("{\"command\":\"get_promo\"}");
    answered += r.status == 200;
    std::this_thread::sleep_for(200ms);
  }
  for (auto& t : slow) t.join();
  EXPECT_EQ(answered, 8);
  EXPECT_GT(ended.load(), 0);  // slow requests were cut or refused, not served for ever
}

TEST(GuardedHttpServerTest, ARequestThatKeepsTricklingIsCutAtItsDeadline) {
  ServerFixture server("", [](ConfiguratorServer::Settings& s) {
    s.requestTimeoutMs = 1500;
    s.slowAfterMs = 60000;  // the per-address bound stays out of this
  });
  ASSERT_TRUE(server.server);
  // One byte every 100 ms would take 25 s for this request; the client gives up after 6 s.
  std::string longRequest = kSlowRequest;
  longRequest.insert(longRequest.find("\r\n\r\n"), "\r\nX-Padding: " + std::string(150, 'p'));
  std::atomic<int> ended{0};
  TrickleUntil("127.0.0.1", Port(server.url), longRequest, 100ms, Clock::now() + 6s, ended);
  EXPECT_GT(ended.load(), 0);
  // A normal request afterwards is answered.
  EXPECT_EQ(server.Post("{\"command\":\"get_promo\"}").status, 200);
}

// A whole request, answered at once.
const std::string kRequest =
    "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
    "Content-Length: 23\r\n\r\n{\"command\":\"get_promo\"}";

int Connect(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  to.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// Sends one whole request on a new keep-alive connection and waits up to `patience` for the
// start of its answer; gives the connection, left open and idle.
int AnsweredIdleConnection(int port, std::chrono::milliseconds patience = 10s) {
  int s = Connect(port);
  if (s < 0) return -1;
  pollfd p{s, POLLIN, 0};
  if (::send(s, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(kRequest.size()) ||
      ::poll(&p, 1, static_cast<int>(patience.count())) != 1) {
    ::close(s);
    return -1;
  }
  return s;
}

// True when the server closed the connection (its answer read away first) within `wait`.
bool ClosedByServer(int s, std::chrono::milliseconds wait) {
  const auto until = Clock::now() + wait;
  char buffer[4096];
  while (Clock::now() < until) {
    pollfd p{s, POLLIN, 0};
    if (::poll(&p, 1, 100) != 1) continue;
    ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) return true;
  }
  return false;
}

TEST(GuardedHttpServerTest, IdleKeepAliveConnectionsMakeWayForWaitingClients) {
  ServerFixture server("", [](ConfiguratorServer::Settings& s) { s.keepAliveSeconds = 120; });
  ASSERT_TRUE(server.server);
  // Every one of the four workers holds an answered connection its client keeps open.
  std::vector<int> idle;
  for (int i = 0; i < 4; ++i) idle.push_back(AnsweredIdleConnection(Port(server.url)));
  for (int s : idle) ASSERT_GE(s, 0);
  // A new client is answered long before those connections would time out ...
  EXPECT_EQ(server.Post("{\"command\":\"get_promo\"}").status, 200);
  // ... because a worker let its idle connection go for it.
  int closed = 0;
  for (int s : idle) {
    closed += ClosedByServer(s, 1000ms);
    ::close(s);
  }
  EXPECT_GE(closed, 1);
}

// Sends the request on `s` and reads its whole answer; false when the server ended the
// connection (or answered nothing within a few seconds).
bool Exchange(int s) {
  if (::send(s, kRequest.data(), kRequest.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(kRequest.size()))
    return false;
  std::string in;
  char buffer[4096];
  for (;;) {
    size_t head = in.find("\r\n\r\n");
    if (head != std::string::npos) {
      size_t at = in.find("Content-Length: ");
      size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
      if (in.size() >= head + 4 + length) return in.find("Connection: close") == std::string::npos;
    }
    pollfd p{s, POLLIN, 0};
    if (::poll(&p, 1, 5000) != 1) return false;
    ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    in.append(buffer, static_cast<size_t>(n));
  }
}

TEST(GuardedHttpServerTest, BusyKeepAliveConnectionsTakeTurnsWithWaitingClients) {
  ServerFixture server("", [](ConfiguratorServer::Settings& s) { s.keepAliveRequests = 1000000; });
  ASSERT_TRUE(server.server);
  // Four clients keep every worker busy with requests on their keep-alive connections.
  std::atomic<bool> stop{false};
  std::atomic<int> ended{0};
  std::vector<std::thread> busy;
  for (int i = 0; i < 4; ++i) {
    busy.emplace_back([&] {
      const auto until = Clock::now() + 8s;
      int s = Connect(Port(server.url));
      while (s >= 0 && !stop && Clock::now() < until) {
        if (Exchange(s)) continue;
        ++ended;  // the server ended it: on to a new connection, as a client does
        ::close(s);
        s = Connect(Port(server.url));
      }
      if (s >= 0) ::close(s);
    });
  }
  std::this_thread::sleep_for(300ms);
  // A fifth client is answered while they go on (within 3 s of their 8), not once they stop.
  int s = AnsweredIdleConnection(Port(server.url), 3s);
  stop = true;
  for (auto& t : busy) t.join();
  EXPECT_GE(s, 0);
  if (s >= 0) ::close(s);
  EXPECT_GT(ended.load(), 0);  // a busy connection was ended to make way
}

}  // namespace
}  // namespace scooter::server
