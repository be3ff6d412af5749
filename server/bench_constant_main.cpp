// server-bench-constant: a bare cpp-httplib server answering every POST to "/" with one
// constant JSON text; the baseline the server benchmark measures the real server against.
// With BACKLOG and KEEP_ALIVE it listens with that backlog and keeps a connection for that
// many requests (as the configurator server does); without, it keeps the library's defaults.
//
//   server-bench-constant [PORT] [THREADS] [BACKLOG KEEP_ALIVE]

#include <httplib.h>
#include <sys/socket.h>

#include <cstdlib>
#include <iostream>

#include "engine/core/HelpOption.h"

int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv,
                                   "server-bench-constant [PORT] [THREADS] [BACKLOG KEEP_ALIVE]"))
    return 0;
  int port = argc > 1 ? std::atoi(argv[1]) : 8090;
  int threads = argc > 2 ? std::atoi(argv[2]) : 8;
  int backlog = argc > 4 ? std::atoi(argv[3]) : 0;
  int keepAlive = argc > 4 ? std::atoi(argv[4]) : 0;
  httplib::Server http;
  http.set_tcp_nodelay(true);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  if (keepAlive > 0) http.set_keep_alive_max_count(static_cast<size_t>(keepAlive));
  // The library's own socket options, remembering the listening socket.
  socket_t listening = INVALID_SOCKET;
  http.set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  http.Post("/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"configurations\":[]}", "application/json");
  });
  if (!http.bind_to_port("127.0.0.1", port)) {
    std::cerr << "server-bench-constant: cannot listen on 127.0.0.1:" << port << "\n";
    return 2;
  }
  // Listening again on a listening socket only changes its backlog.
  if (backlog > 0 && ::listen(listening, backlog) != 0) {
    std::cerr << "server-bench-constant: cannot set the backlog\n";
    return 2;
  }
  std::cout << "server-bench-constant: listening on http://127.0.0.1:" << port << std::endl;
  return http.listen_after_bind() ? 0 : 1;
}
