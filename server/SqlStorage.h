#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "server/Storage.h"

namespace scooter::server {

// The storage logic shared by the SQL databases: one set of statements (written in the
// dialect both SQLite and PostgreSQL accept, "$1" placeholders), always run as prepared
// statements with bound values, over a pool of connections. A database implementation
// supplies connections, its schema migrations and how to take the migration lock.
class SqlStorage : public Storage {
 public:
  using Value = std::variant<std::monostate, int64_t, std::string>;
  struct Row {
    std::vector<std::optional<std::string>> cols;
    int64_t Int(size_t i) const;
    std::string Text(size_t i) const;
    bool IsNull(size_t i) const { return i >= cols.size() || !cols[i]; }
  };
  struct Result {
    std::vector<Row> rows;
    int64_t changes = 0;  // rows inserted, updated or deleted
  };

  // Every statement the storage runs; their texts are in SqlStorage.cpp.
  enum class Stmt {
    CreateUser,
    UserByEmail,
    UserById,
    UpdateUser,
    AddToken,
    TokenUser,
    DeleteExpiredTokens,
    AddLoginFailure,
    LoginFailures,
    ClearLoginFailures,
    AddBuild,
    ReplaceBuild,
    DeleteBuild,
    GetBuild,
    OwnBuilds,
    PublicBuilds,
    BestSellers,
    AllBuilds,
    SetPublic,
    ClearBestSellers,
    SetBestSellerRank,
    SetSetting,
    GetSetting,
    ClaimSetting,
    Count
  };
  static const char* Sql(Stmt s);

  class Connection {
   public:
    virtual ~Connection() = default;
    // Runs a prepared statement (prepared on first use on this connection).
    virtual Result Run(Stmt s, const std::vector<Value>& params) = 0;
    // Runs fixed text without values: schema changes, migration bookkeeping and transaction
    // control only, never text that holds outside input.
    virtual Result Execute(const std::string& sql) = 0;
    // The connection was lost and must not go back into the pool.
    virtual bool Broken() const { return false; }
  };

  ~SqlStorage() override;

  // Applies the migrations the database has not seen yet, under the migration lock.
  void Migrate();

  std::optional<int64_t> CreateUser(const User& user, int64_t now) override;
  std::optional<User> FindUserByEmail(const std::string& email) override;
  std::optional<User> FindUserById(int64_t id) override;
  bool UpdateUser(int64_t id, const std::string& firstName, const std::string& lastName,
                  const std::string& passwordHash) override;
  void AddToken(const std::string& digest, int64_t userId, int64_t expiresAt) override;
  std::optional<int64_t> TokenUser(const std::string& digest, int64_t now) override;
  void DeleteExpiredTokens(int64_t now) override;
  int AddLoginFailure(const std::string& email, int64_t now, int64_t windowStart) override;
  int LoginFailures(const std::string& email, int64_t windowStart) override;
  void ClearLoginFailures(const std::string& email) override;
  int64_t AddBuild(int64_t ownerId, const std::string& name, const std::vector<BuildPart>& parts,
                   int64_t now) override;
  bool ReplaceBuild(int64_t id, int64_t ownerId, const std::string& name,
                    const std::vector<BuildPart>& parts, int64_t now) override;
  bool DeleteBuild(int64_t id, int64_t ownerId) override;
  std::optional<Build> GetBuild(int64_t id) override;
  std::vector<Build> OwnBuilds(int64_t ownerId) override;
  std::vector<Build> PublicBuilds() override;
  std::vector<Build> BestSellers() override;
  std::vector<Build> AllBuilds() override;
  bool SetPublic(int64_t id, bool isPublic) override;
  bool SetBestSellers(const std::vector<int64_t>& ids) override;
  void SetSetting(const std::string& key, const std::string& value) override;
  std::optional<std::string> GetSetting(const std::string& key) override;
  bool SeedOnce(const std::vector<Seed>& seeds, int64_t now) override;

 protected:
  explicit SqlStorage(int poolSize) : poolSize_(poolSize) {}

  virtual std::unique_ptr<Connection> Connect() = 0;
  // Schema versions 1, 2, ...: each the statements that bring the previous version to it.
  virtual std::vector<std::vector<std::string>> Migrations() const = 0;
  // Starts a transaction that holds the database's write lock (serialises migrations and
  // seeding between processes).
  virtual void BeginLocked(Connection& c) = 0;

 private:
  class Lease;
  Lease Acquire();
  void Release(std::unique_ptr<Connection> c);
  Result Run(Stmt s, const std::vector<Value>& params);
  // Runs `body` inside a locked transaction; rolls back when it throws or returns false.
  bool InTransaction(const std::function<bool(Connection&)>& body);
  std::vector<Build> Builds(Stmt s, const std::vector<Value>& params);

  const int poolSize_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int open_ = 0;
};

}  // namespace scooter::server
