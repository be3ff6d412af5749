/*
 * Picks the database by the prefix of its address, migrates its schema and hands the storage over,
 * or gives null with the reason in `error`.
 */
#include "server/Storage.h"

#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace scooter::server {

std::unique_ptr<Storage> Storage::Open(const std::string& address, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  std::unique_ptr<SqlStorage> storage;
  if (address.rfind("sqlite:", 0) == 0) {
    // Cuts the 7 characters of "sqlite:", so sqlite:/tmp/a.db opens /tmp/a.db.
    std::string path = address.substr(7);
    if (path.empty()) return fail("sqlite: needs a file path");
    storage = std::make_unique<SqliteStorage>(path);
  } else if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
    storage = std::make_unique<PostgresStorage>(address);
  } else {
    return fail("unknown database address (use sqlite:PATH or postgresql://...)");
  }
  try {
    storage->Migrate();
  } catch (const StorageError& e) {
    // The half-opened storage is destroyed on this return.
    return fail(e.what());
  }
  return storage;
}

}  // namespace scooter::server
