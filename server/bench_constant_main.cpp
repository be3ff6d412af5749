// server-bench-constant: a bare cpp-httplib server answering every POST to "/" with one
// constant JSON text; the baseline the server benchmark measures the real server against.
//
//   server-bench-constant [PORT] [THREADS]

#include <httplib.h>

#include <cstdlib>
#include <iostream>

#include "engine/core/HelpOption.h"

int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv, "server-bench-constant [PORT] [THREADS]")) return 0;
  int port = argc > 1 ? std::atoi(argv[1]) : 8090;
  int threads = argc > 2 ? std::atoi(argv[2]) : 8;
  httplib::Server http;
  http.set_tcp_nodelay(true);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http.Post("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"configurations\":[]}", "application/json");
  });
  if (!http.bind_to_port("127.0.0.1", port)) {
    std::cerr << "server-bench-constant: cannot listen on 127.0.0.1:" << port << "\n";
    return 2;
  }
  std::cout << "server-bench-constant: listening on http://127.0.0.1:" << port << std::endl;
  return http.listen_after_bind() ? 0 : 1;
}
