#pragma once

#include <memory>
#include <string>

#include "server/SqlStorage.h"

namespace scooter::server {

// Storage in one SQLite file (the embedded default): write-ahead log, so readers never wait
// for the writer; a pool of connections, one per concurrent request.
class SqliteStorage : public SqlStorage {
 public:
  explicit SqliteStorage(std::string path, int poolSize = 8);
  std::string Describe() const override { return "sqlite:" + path_; }

 protected:
  std::unique_ptr<Connection> Connect() override;
  std::vector<std::vector<std::string>> Migrations() const override;
  void BeginLocked(Connection& c) override;

 private:
  std::string path_;
};

}  // namespace scooter::server
