#pragma once

// A configurator server stand-in on a free port of 127.0.0.1: answers every command with a
// fixed status and text, and records the bodies it was sent. For answers the reference
// server never gives.

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scooter::testing {

class StandInServer {
 public:
  StandInServer() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1);  // the test's end need not wait for idle connections
    server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m_);
      bodies_.push_back(req.body);
      res.status = status_;
      res.set_content(answer_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~StandInServer() {
    server_.stop();
    thread_.join();
  }
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(int status, std::string text) {
    std::lock_guard lock(m_);
    status_ = status;
    answer_ = std::move(text);
  }
  std::vector<std::string> Bodies() {
    std::lock_guard lock(m_);
    return bodies_;
  }
  // The last body naming `command`, or empty.
  std::string LastBody(const std::string& command) {
    std::lock_guard lock(m_);
    for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it)
      if (it->find("{\"command\":\"" + command + "\"") == 0) return *it;
    return {};
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex m_;
  int status_ = 200;
  std::string answer_ = "{}";
  std::vector<std::string> bodies_;
};

}  // namespace scooter::testing
