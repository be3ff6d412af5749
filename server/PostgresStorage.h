#pragma once

#include <memory>
#include <string>

#include "server/SqlStorage.h"

namespace scooter::server {

// Storage in a PostgreSQL database through libpq, for deployments with more than one server
// process: every process is stateless and they all share the one database.
class PostgresStorage : public SqlStorage {
 public:
  // `address`: a libpq connection URI ("postgresql://user@host:port/db?...").
  explicit PostgresStorage(std::string address, int poolSize = 8);
  std::string Describe() const override;

 protected:
  std::unique_ptr<Connection> Connect() override;
  std::vector<std::vector<std::string>> Migrations() const override;
  void BeginLocked(Connection& c) override;

 private:
  std::string address_;
};

}  // namespace scooter::server
