#pragma once

// A stand-in for the configurator server for the answers the reference server never gives:
// it answers whatever the test sets, records what it was sent, and can hold an answer back
// until it is torn down (a silent server).

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scooter::testing {

struct ScriptedPeer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex m;
  std::condition_variable released;
  bool stopping = false;
  int status = 200;
  std::string body;
  bool silent = false;
  std::vector<std::string> bodies, contentTypes;

  ScriptedPeer() {
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1);  // stop() need not wait out idle connections
    server.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(m);
      bodies.push_back(req.body);
      contentTypes.push_back(req.get_header_value("Content-Type"));
      if (silent) released.wait_for(lock, std::chrono::seconds(20), [this] { return stopping; });
      res.status = status;
      res.set_content(body, "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~ScriptedPeer() {
    {
      std::lock_guard lock(m);
      stopping = true;
    }
    released.notify_all();
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

}  // namespace scooter::testing
