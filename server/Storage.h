#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/BuildPart.h"

namespace scooter::server {

// The database cannot be reached or refused a statement. Raised by storage calls and answered
// by the request handler with a server error; never reaches a client as a crash.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the server keeps: accounts, sign-in tokens (by digest only), failed sign-in counts,
// builds, and the operator's settings. Every implementation is safe to call from many request
// threads at once, and any number of server processes may share one database.
class Storage {
 public:
  struct User {
    int64_t id = 0;
    std::string email;  // lower-cased
    std::string first_name;
    std::string last_name;
    std::string password_hash;
  };
  struct Build {
    int64_t id = 0;
    int64_t owner_id = 0;  // 0: no owner (seeded examples)
    std::string name;
    std::vector<BuildPart> parts;
    bool is_public = false;
    int best_seller_rank = 0;  // 1, 2, ... for best sellers; 0 otherwise
  };
  // A build to seed on first start.
  struct Seed {
    std::string name;
    std::vector<BuildPart> parts;
    bool is_public = false;
    int best_seller_rank = 0;
    bool build_of_the_week = false;
  };

  virtual ~Storage() = default;

  // "sqlite:PATH" (the embedded default) or "postgresql://..." / "postgres://..." (libpq
  // connection address). Runs the schema migrations. Nothing when the database cannot be
  // opened or migrated; `error` says why.
  static std::unique_ptr<Storage> Open(const std::string& address, std::string* error);

  // Where the data lives, for the log; never a password.
  virtual std::string Describe() const = 0;

  // Grows with every change of builds or settings made through this object, so answers
  // made from them can be reused while it stays the same.
  uint64_t ChangeCount() const { return changes_.load(std::memory_order_acquire); }

  // Accounts. CreateUser gives nothing when the e-mail address is taken.
  virtual std::optional<int64_t> CreateUser(const User& user, int64_t now) = 0;
  virtual std::optional<User> FindUserByEmail(const std::string& email) = 0;
  virtual std::optional<User> FindUserById(int64_t id) = 0;
  virtual bool UpdateUser(int64_t id, const std::string& firstName, const std::string& lastName,
                          const std::string& passwordHash) = 0;

  // Sign-in tokens, kept as digests so a copy of the database holds no usable token.
  virtual void AddToken(const std::string& digest, int64_t userId, int64_t expiresAt) = 0;
  virtual std::optional<int64_t> TokenUser(const std::string& digest, int64_t now) = 0;
  virtual void DeleteExpiredTokens(int64_t now) = 0;

  // Failed sign-ins per address within a window that starts at the first failure.
  // AddLoginFailure counts one more (starting a new window when the last one began at or
  // before `windowStart`) and gives the count; LoginFailures gives the count of a window that
  // began after `windowStart`.
  virtual int AddLoginFailure(const std::string& email, int64_t now, int64_t windowStart) = 0;
  virtual int LoginFailures(const std::string& email, int64_t windowStart) = 0;
  virtual void ClearLoginFailures(const std::string& email) = 0;

  // Builds. Replace and Delete act only on the owner's own build and tell whether they did.
  virtual int64_t AddBuild(int64_t ownerId, const std::string& name,
                           const std::vector<BuildPart>& parts, int64_t now) = 0;
  virtual bool ReplaceBuild(int64_t id, int64_t ownerId, const std::string& name,
                            const std::vector<BuildPart>& parts, int64_t now) = 0;
  virtual bool DeleteBuild(int64_t id, int64_t ownerId) = 0;
  virtual std::optional<Build> GetBuild(int64_t id) = 0;
  virtual std::vector<Build> OwnBuilds(int64_t ownerId) = 0;
  virtual std::vector<Build> PublicBuilds() = 0;
  virtual std::vector<Build> BestSellers() = 0;  // by rank
  virtual std::vector<Build> AllBuilds() = 0;

  // Operator settings.
  virtual bool SetPublic(int64_t id, bool isPublic) = 0;
  // The best sellers become exactly these builds, ranked in this order; changes nothing and
  // gives false when one of the ids is not a build.
  virtual bool SetBestSellers(const std::vector<int64_t>& ids) = 0;
  virtual void SetSetting(const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::string> GetSetting(const std::string& key) = 0;

  // Adds the seeds, once per database (the first process to start seeds; the others don't).
  // Gives whether this call seeded.
  virtual bool SeedOnce(const std::vector<Seed>& seeds, int64_t now) = 0;

 protected:
  void Changed() { changes_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  std::atomic<uint64_t> changes_{0};
};

}  // namespace scooter::server
