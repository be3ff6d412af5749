#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <array>

namespace scooter::server {

namespace {

// SQLITE_OPEN_NOMUTEX turns off SQLite's own lock, so only one thread at a time may use a
// connection.
class SqliteConnection : public SqlStorage::Connection {
 public:
  explicit SqliteConnection(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      // A failed open usually still gives a handle, which holds the message and must be closed; it
      // is null only when memory ran out.
      std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      db_ = nullptr;
      throw StorageError("cannot open " + path + ": " + why);
    }
    // Wait for a writer of another connection or process instead of failing at once.
    sqlite3_busy_timeout(db_, 10000);
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = NORMAL");
    // Off by default and set per connection; without it the ON DELETE CASCADE clauses do nothing.
    Execute("PRAGMA foreign_keys = ON");
  }

  ~SqliteConnection() override {
    // Must come first: sqlite3_close refuses while prepared statements remain.
    for (sqlite3_stmt* s : prepared_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  SqlStorage::Result Run(SqlStorage::Stmt s,
                         const std::vector<SqlStorage::Value>& params) override {
    sqlite3_stmt*& stmt = prepared_[static_cast<size_t>(s)];
    if (!stmt) {
      if (sqlite3_prepare_v3(db_, SqlStorage::Sql(s), -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                             nullptr) != SQLITE_OK) {
        stmt = nullptr;
        Fail("prepare");
      }
    }
    sqlite3_reset(stmt);
    // A reset keeps the old bindings, so a parameter not given this time would reuse the last
    // call's value.
    sqlite3_clear_bindings(stmt);
    for (size_t i = 0; i < params.size(); ++i) {
      std::string name = "$" + std::to_string(i + 1);
      // SQLite treats $1 as a name, numbered by first appearance: in "... $2 ... $1" the name $2
      // has index 1. Index 0 means the statement doesn't use that parameter.
      int index = sqlite3_bind_parameter_index(stmt, name.c_str());
      if (index == 0) continue;
      const auto& v = params[i];
      int rc = SQLITE_OK;
      if (std::holds_alternative<int64_t>(v))
        rc = sqlite3_bind_int64(stmt, index, std::get<int64_t>(v));
      else if (std::holds_alternative<std::string>(v))
        rc = sqlite3_bind_text(stmt, index, std::get<std::string>(v).data(),
                               static_cast<int>(std::get<std::string>(v).size()), SQLITE_TRANSIENT);
      else
        rc = sqlite3_bind_null(stmt, index);
      if (rc != SQLITE_OK) Fail("bind");
    }
    return Step(stmt);
  }

  SqlStorage::Result Execute(const std::string& sql) override {
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement in `sql` is compiled, as the tail pointer is null.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
    try {
      SqlStorage::Result r = Step(stmt);
      sqlite3_finalize(stmt);
      return r;
    } catch (...) {
      sqlite3_finalize(stmt);
      throw;
    }
  }

 private:
  SqlStorage::Result Step(sqlite3_stmt* stmt) {
    SqlStorage::Result result;
    for (;;) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        SqlStorage::Row row;
        int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
          if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
            row.cols.emplace_back();
          } else {
            // The length is asked after the text, so it counts the converted bytes; an integer 42
            // arrives as "42".
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.cols.emplace_back(std::string(text, sqlite3_column_bytes(stmt, c)));
          }
        }
        result.rows.push_back(std::move(row));
      } else if (rc == SQLITE_DONE) {
        break;
      } else {
        sqlite3_reset(stmt);
        Fail("step");
      }
    }
    // Only INSERT, UPDATE and DELETE set this count; after a SELECT it is still that of an earlier
    // write.
    result.changes = sqlite3_changes64(db_);
    sqlite3_reset(stmt);
    return result;
  }

  [[noreturn]] void Fail(const char* what) {
    throw StorageError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  std::array<sqlite3_stmt*, static_cast<size_t>(SqlStorage::Stmt::Count)> prepared_{};
};

}  // namespace

SqliteStorage::SqliteStorage(std::string path, int poolSize)
    : SqlStorage(poolSize), path_(std::move(path)) {}

std::unique_ptr<SqlStorage::Connection> SqliteStorage::Connect() {
  return std::make_unique<SqliteConnection>(path_);
}

// Takes the write lock at the start: a transaction that read first and then wrote could fail as
// busy without waiting out the timeout.
void SqliteStorage::BeginLocked(Connection& c) { c.Execute("BEGIN IMMEDIATE"); }

// Each string holds one statement, as Execute runs no more. owner_id may be NULL, for builds
// without an owner.
std::vector<std::vector<std::string>> SqliteStorage::Migrations() const {
  return {
      {
          "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL UNIQUE, "
          "first_name TEXT NOT NULL, last_name TEXT NOT NULL, password_hash TEXT NOT NULL, "
          "created_at INTEGER NOT NULL)",
          "CREATE TABLE tokens (digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL "
          "REFERENCES users (id) ON DELETE CASCADE, expires_at INTEGER NOT NULL)",
          "CREATE INDEX tokens_expiry ON tokens (expires_at)",
          "CREATE TABLE login_failures (email TEXT PRIMARY KEY, window_start INTEGER NOT NULL, "
          "failures INTEGER NOT NULL)",
          "CREATE TABLE configs (id INTEGER PRIMARY KEY AUTOINCREMENT, owner_id INTEGER "
          "REFERENCES users (id) ON DELETE CASCADE, name TEXT NOT NULL, parts TEXT NOT NULL, "
          "is_public INTEGER NOT NULL DEFAULT 0, best_seller_rank INTEGER NOT NULL DEFAULT 0, "
          "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL)",
          "CREATE INDEX configs_owner ON configs (owner_id)",
          "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
      },
  };
}

}  // namespace scooter::server
