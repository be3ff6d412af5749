#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "server/CommandProcessor.h"

namespace scooter::server {

class Catalogue;
class RequestLog;
class Storage;

// The HTTP face of the reference server: the command protocol at "/", the asset and picture
// store under "/files/", build pictures at "/image.php", and the web shop's cart and sale
// pages. Answers in parallel on a pool of threads, one connection each; TCP_NODELAY on, so
// small answers leave at once.
class ConfiguratorServer {
 public:
  struct Settings {
    std::string storeDir;
    std::string screensDir;  // the variant renderer's output: one folder per angle
    size_t maxBodyBytes = 1 << 20;
    int threads = 64;  // connections served at once
    // A request must arrive whole within this time of its first byte; one still arriving
    // after `slowAfterMs` is slow, and one client address may have `maxSlowPerAddress` of
    // those (0: a quarter of the threads, at least one).
    int requestTimeoutMs = 10000;
    int slowAfterMs = 1000;
    int maxSlowPerAddress = 0;
    // A keep-alive connection is closed after this many requests or this long idle, or
    // sooner when other connections wait for a worker.
    int keepAliveRequests = 100;
    int keepAliveSeconds = 5;
  };

  ConfiguratorServer(const Catalogue& catalogue, Storage& storage,
                     CommandProcessor::Options options, Settings settings, RequestLog& log);
  ~ConfiguratorServer();
  ConfiguratorServer(const ConfiguratorServer&) = delete;
  ConfiguratorServer& operator=(const ConfiguratorServer&) = delete;

  // Binds to host and port (0: any free port); gives the port, or -1.
  int Bind(const std::string& host, int port);
  // Serves until Stop(); false when it could not serve at all.
  bool Listen();
  // Ends Listen() once the requests in progress are answered. Safe from any thread; returns
  // at once.
  void Stop();
  // Stops the server started by Start() and waits until every request has been answered and
  // logged.
  void StopAndWait();

  // Binds and serves on a thread of its own (tests); gives the port, or -1.
  int Start(const std::string& host, int port);

  // The value of "data" in a raw request target ("/image.php?data=..."), as the picture and
  // cart pages read it.
  static std::string DataParameter(std::string_view target);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace scooter::server
