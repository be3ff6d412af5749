#pragma once

// The reference configurator server in the test process, on a free port of 127.0.0.1, over a
// catalogue folder and a fresh SQLite database seeded the way a new server seeds itself.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/Catalogue.h"
#include "server/CommandProcessor.h"
#include "server/ConfiguratorServer.h"
#include "server/RequestLog.h"
#include "server/SeedBuilds.h"
#include "server/Storage.h"

namespace scooter::testing {

class ReferenceServer {
 public:
  explicit ReferenceServer(const std::string& catalogueDir) {
    char tmpl[] = "/tmp/scooter_refserver_XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ + "/store/screens");
    std::string error;
    catalogue_ = server::Catalogue::Load(catalogueDir, &error);
    EXPECT_TRUE(catalogue_) << error;
    storage_ = server::Storage::Open("sqlite:" + dir_ + "/server.db", &error);
    EXPECT_TRUE(storage_) << error;
    if (!catalogue_ || !storage_) return;
    storage_->SeedOnce(server::SeedBuilds::For(*catalogue_, catalogueDir), 1800000000);
    // A sign-in asks for three lists at once: with fewer threads than the client has
    // connections, idle keep-alive connections hold every thread and a list waits seconds.
    server::ConfiguratorServer::Settings settings{dir_ + "/store", dir_ + "/store/screens", 1 << 20,
                                                  8};
    server_ = std::make_unique<server::ConfiguratorServer>(
        *catalogue_, *storage_, server::CommandProcessor::Options{}, settings, log_);
    int port = server_->Start("127.0.0.1", 0);
    EXPECT_GT(port, 0);
    url_ = "http://127.0.0.1:" + std::to_string(port);
  }
  ~ReferenceServer() {
    if (server_) server_->StopAndWait();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  // The base address, scheme and host, without a trailing "/".
  const std::string& url() const { return url_; }
  // The database, for what the operator commands set (the promotion, the build of the week).
  server::Storage& storage() { return *storage_; }
  // The folder the server serves under "/files/".
  std::string storeDir() const { return dir_ + "/store"; }

 private:
  std::string dir_, url_;
  server::RequestLog log_{nullptr};
  std::unique_ptr<server::Catalogue> catalogue_;
  std::unique_ptr<server::Storage> storage_;
  std::unique_ptr<server::ConfiguratorServer> server_;
};

}  // namespace scooter::testing
