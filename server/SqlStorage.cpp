/*
 * Turns storage calls into prepared statements run over a bounded pool of connections. A method
 * that needs one statement calls Run, which borrows a connection just for that statement;
 * migrations, seeding and best-seller updates go through InTransaction, which keeps one connection
 * for the whole body. Results come back as optional text columns, which Row and the helpers below
 * convert into users and builds. Methods that write builds or settings also call Changed(), while
 * those for users, tokens and login failures do not.
 */
#include "server/SqlStorage.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace scooter::server {

namespace {

using Stmt = SqlStorage::Stmt;

// BuildFromRow reads these columns by position, so the order here and the indices there must
// change together. The trailing space separates the clause that each statement appends.
constexpr const char* kBuildColumns =
    "SELECT id, owner_id, name, parts, is_public, best_seller_rank FROM configs ";

struct StatementText {
  Stmt stmt;
  std::string sql;
};

// Built once, on first use, and never changed, so the pointers that Sql() hands out stay valid.
const std::vector<StatementText>& Statements() {
  static const std::vector<StatementText> all = {
      {Stmt::CreateUser,
       "INSERT INTO users (email, first_name, last_name, password_hash, created_at) "
       "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (email) DO NOTHING RETURNING id"},
      {Stmt::UserByEmail,
       "SELECT id, email, first_name, last_name, password_hash FROM users WHERE email = $1"},
      {Stmt::UserById,
       "SELECT id, email, first_name, last_name, password_hash FROM users WHERE id = $1"},
      {Stmt::UpdateUser,
       "UPDATE users SET first_name = $2, last_name = $3, password_hash = $4 WHERE id = $1"},
      {Stmt::AddToken, "INSERT INTO tokens (digest, user_id, expires_at) VALUES ($1, $2, $3)"},
      {Stmt::TokenUser, "SELECT user_id FROM tokens WHERE digest = $1 AND expires_at > $2"},
      {Stmt::DeleteExpiredTokens, "DELETE FROM tokens WHERE expires_at <= $1"},
      // One statement, so concurrent failures from several processes all count.
      {Stmt::AddLoginFailure,
       "INSERT INTO login_failures (email, window_start, failures) VALUES ($1, $2, 1) "
       "ON CONFLICT (email) DO UPDATE SET "
       "failures = CASE WHEN login_failures.window_start > $3 "
       "THEN login_failures.failures + 1 ELSE 1 END, "
       "window_start = CASE WHEN login_failures.window_start > $3 "
       "THEN login_failures.window_start ELSE $2 END "
       "RETURNING failures"},
      {Stmt::LoginFailures,
       "SELECT failures FROM login_failures WHERE email = $1 AND window_start > $2"},
      {Stmt::ClearLoginFailures, "DELETE FROM login_failures WHERE email = $1"},
      {Stmt::AddBuild,
       "INSERT INTO configs (owner_id, name, parts, is_public, best_seller_rank, created_at, "
       "updated_at) VALUES ($1, $2, $3, $4, $5, $6, $6) RETURNING id"},
      {Stmt::ReplaceBuild,
       "UPDATE configs SET name = $3, parts = $4, updated_at = $5 "
       "WHERE id = $1 AND owner_id = $2"},
      {Stmt::DeleteBuild, "DELETE FROM configs WHERE id = $1 AND owner_id = $2"},
      {Stmt::GetBuild, std::string(kBuildColumns) + "WHERE id = $1"},
      {Stmt::OwnBuilds, std::string(kBuildColumns) + "WHERE owner_id = $1 ORDER BY id"},
      {Stmt::PublicBuilds, std::string(kBuildColumns) + "WHERE is_public = 1 ORDER BY id"},
      {Stmt::BestSellers,
       std::string(kBuildColumns) + "WHERE best_seller_rank > 0 ORDER BY best_seller_rank, id"},
      {Stmt::AllBuilds, std::string(kBuildColumns) + "ORDER BY id"},
      {Stmt::SetPublic, "UPDATE configs SET is_public = $2 WHERE id = $1"},
      {Stmt::ClearBestSellers,
       "UPDATE configs SET best_seller_rank = 0 WHERE best_seller_rank <> 0"},
      {Stmt::SetBestSellerRank, "UPDATE configs SET best_seller_rank = $2 WHERE id = $1"},
      {Stmt::SetSetting,
       "INSERT INTO settings (key, value) VALUES ($1, $2) "
       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {Stmt::GetSetting, "SELECT value FROM settings WHERE key = $1"},
      {Stmt::ClaimSetting,
       "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT (key) DO NOTHING"},
  };
  return all;
}

// An empty list becomes [], and one part becomes text like [{"id":3,"sku":"A1"}]. The replace
// handler substitutes invalid UTF-8, where the default would throw.
std::string PartsText(const std::vector<BuildPart>& parts) {
  nlohmann::json out = nlohmann::json::array();
  for (auto& p : parts) out.push_back({{"id", p.id}, {"sku", p.sku}});
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parses without exceptions: malformed text yields a discarded value, which is not an array, so
// the result is an empty list. Non-object entries are skipped and missing keys get defaults;
// [{"id":2},7] gives one part with id 2 and sku "null".
std::vector<BuildPart> PartsFromText(const std::string& text) {
  std::vector<BuildPart> parts;
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_array()) return parts;
  for (auto& p : json) {
    if (!p.is_object()) continue;
    BuildPart part;
    part.id = p.value("id", 0);
    part.sku = p.value("sku", std::string("null"));
    parts.push_back(std::move(part));
  }
  return parts;
}

// A build with a NULL owner gets owner_id 0, the reverse of Owner().
Storage::Build BuildFromRow(const SqlStorage::Row& r) {
  Storage::Build b;
  b.id = r.Int(0);
  b.owner_id = r.IsNull(1) ? 0 : r.Int(1);
  b.name = r.Text(2);
  b.parts = PartsFromText(r.Text(3));
  b.is_public = r.Int(4) != 0;
  b.best_seller_rank = static_cast<int>(r.Int(5));
  return b;
}

// Fills User by position, so its field order must match the column order of both user SELECTs.
Storage::User UserFromRow(const SqlStorage::Row& r) {
  return {r.Int(0), r.Text(1), r.Text(2), r.Text(3), r.Text(4)};
}

// Ids of 0 or below mean no owner and become the empty alternative of Value instead of a number.
SqlStorage::Value Owner(int64_t ownerId) {
  if (ownerId <= 0) return std::monostate{};
  return ownerId;
}

}  // namespace

// NULL, a column past the end and text that does not start with a number all read as 0; callers
// that must tell them apart use IsNull.
int64_t SqlStorage::Row::Int(size_t i) const {
  if (IsNull(i)) return 0;
  return std::strtoll(cols[i]->c_str(), nullptr, 10);
}

std::string SqlStorage::Row::Text(size_t i) const { return IsNull(i) ? std::string() : *cols[i]; }

// Stmt::Count has no entry and falls through to the empty string, as would a new Stmt added
// without its text.
const char* SqlStorage::Sql(Stmt s) {
  for (auto& st : Statements())
    if (st.stmt == s) return st.sql.c_str();
  return "";
}

// A connection borrowed from the pool, returned when the lease ends.
class SqlStorage::Lease {
 public:
  Lease(SqlStorage& owner, std::unique_ptr<Connection> c) : owner_(owner), c_(std::move(c)) {}
  // Moving empties the other lease, so its destructor returns nothing and each connection is
  // released once.
  Lease(Lease&& other) noexcept : owner_(other.owner_), c_(std::move(other.c_)) {}
  ~Lease() {
    if (c_) owner_.Release(std::move(c_));
  }
  Connection* operator->() { return c_.get(); }
  Connection& operator*() { return *c_; }

 private:
  // A reference, so no lease may outlive the storage.
  SqlStorage& owner_;
  std::unique_ptr<Connection> c_;
};

SqlStorage::~SqlStorage() = default;

// Prefers an idle connection, opens a new one while open_ is below poolSize_, and otherwise waits.
// open_ counts idle, borrowed and still connecting ones: with a pool of 2 and both borrowed, a
// third caller blocks until a Release. A pool size below 1 would wait forever.
SqlStorage::Lease SqlStorage::Acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  available_.wait(lock, [&] { return !idle_.empty() || open_ < poolSize_; });
  if (!idle_.empty()) {
    auto c = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(c));
  }
  // Reserves the slot before unlocking, so others cannot exceed the limit while Connect() runs
  // without the lock.
  ++open_;
  lock.unlock();
  try {
    return Lease(*this, Connect());
  } catch (...) {
    std::lock_guard<std::mutex> relock(mutex_);
    // Gives the reserved slot back and wakes a waiter, which may now try to connect itself.
    --open_;
    available_.notify_one();
    throw;
  }
}

// A broken connection is destroyed and its slot freed, so a later Acquire can open a replacement.
// Either way exactly one waiter can go on, which is why notify_one is enough.
void SqlStorage::Release(std::unique_ptr<Connection> c) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (c->Broken()) {
    --open_;
    c.reset();
  } else {
    idle_.push_back(std::move(c));
  }
  available_.notify_one();
}

// The Result owns its text, so it stays valid after the lease has returned the connection.
SqlStorage::Result SqlStorage::Run(Stmt s, const std::vector<Value>& params) {
  Lease c = Acquire();
  return c->Run(s, params);
}

// The body must use the connection it is given. Calling Run or another storage method inside it
// would borrow a second one, outside this transaction, and with a pool of 1 would wait forever.
bool SqlStorage::InTransaction(const std::function<bool(Connection&)>& body) {
  Lease c = Acquire();
  BeginLocked(*c);
  bool commit = false;
  try {
    commit = body(*c);
  } catch (...) {
    // A lost connection cannot take a ROLLBACK; the lease drops it from the pool instead.
    if (!c->Broken()) c->Execute("ROLLBACK");
    throw;
  }
  c->Execute(commit ? "COMMIT" : "ROLLBACK");
  return commit;
}

// All pending versions share one transaction, so a failing statement leaves the schema at its old
// version.
void SqlStorage::Migrate() {
  auto migrations = Migrations();
  InTransaction([&](Connection& c) {
    c.Execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
        "applied_at BIGINT NOT NULL)");
    Result r = c.Execute("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    int64_t current = r.rows.empty() ? 0 : r.rows[0].Int(0);
    // A version is a position in the list plus one: with 2 applied and 4 known, this runs
    // migrations[2] and migrations[3]. New migrations therefore go at the end, and applied ones
    // must keep their place. A database ahead of the list is left as it is.
    for (size_t v = static_cast<size_t>(current) + 1; v <= migrations.size(); ++v) {
      for (const std::string& statement : migrations[v - 1]) c.Execute(statement);
      // The version is our own number, not outside input.
      c.Execute("INSERT INTO schema_migrations (version, applied_at) VALUES (" + std::to_string(v) +
                ", 0)");
    }
    return true;
  });
}

std::optional<int64_t> SqlStorage::CreateUser(const User& user, int64_t now) {
  Result r =
      Run(Stmt::CreateUser, {user.email, user.first_name, user.last_name, user.password_hash, now});
  // The insert does nothing when the email is taken, so no returned row means a duplicate.
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Int(0);
}

std::optional<Storage::User> SqlStorage::FindUserByEmail(const std::string& email) {
  Result r = Run(Stmt::UserByEmail, {email});
  if (r.rows.empty()) return std::nullopt;
  return UserFromRow(r.rows[0]);
}

std::optional<Storage::User> SqlStorage::FindUserById(int64_t id) {
  Result r = Run(Stmt::UserById, {id});
  if (r.rows.empty()) return std::nullopt;
  return UserFromRow(r.rows[0]);
}

bool SqlStorage::UpdateUser(int64_t id, const std::string& firstName, const std::string& lastName,
                            const std::string& passwordHash) {
  return Run(Stmt::UpdateUser, {id, firstName, lastName, passwordHash}).changes > 0;
}

void SqlStorage::AddToken(const std::string& digest, int64_t userId, int64_t expiresAt) {
  Run(Stmt::AddToken, {digest, userId, expiresAt});
}

// A token expiring at 100 is accepted at 99 and refused at 100, the same moment from which
// DeleteExpiredTokens removes it.
std::optional<int64_t> SqlStorage::TokenUser(const std::string& digest, int64_t now) {
  Result r = Run(Stmt::TokenUser, {digest, now});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Int(0);
}

void SqlStorage::DeleteExpiredTokens(int64_t now) { Run(Stmt::DeleteExpiredTokens, {now}); }

// Counts within a window and returns the new total. With now 1000 and windowStart 400, a row whose
// window began at 500 gains one failure and keeps its start; one that began at 300 restarts at 1
// failure from 1000. Both CASE expressions see the old row, so they agree.
int SqlStorage::AddLoginFailure(const std::string& email, int64_t now, int64_t windowStart) {
  Result r = Run(Stmt::AddLoginFailure, {email, now, windowStart});
  return r.rows.empty() ? 1 : static_cast<int>(r.rows[0].Int(0));
}

// A row whose window began at or before windowStart counts as 0, although it stays in the table.
int SqlStorage::LoginFailures(const std::string& email, int64_t windowStart) {
  Result r = Run(Stmt::LoginFailures, {email, windowStart});
  return r.rows.empty() ? 0 : static_cast<int>(r.rows[0].Int(0));
}

void SqlStorage::ClearLoginFailures(const std::string& email) {
  Run(Stmt::ClearLoginFailures, {email});
}

// New builds start private and unranked, with the same time for creation and update.
int64_t SqlStorage::AddBuild(int64_t ownerId, const std::string& name,
                             const std::vector<BuildPart>& parts, int64_t now) {
  Result r =
      Run(Stmt::AddBuild, {Owner(ownerId), name, PartsText(parts), int64_t{0}, int64_t{0}, now});
  Changed();
  if (r.rows.empty()) throw StorageError("a new build got no id");
  return r.rows[0].Int(0);
}

// False covers an unknown id and a build of another owner alike. Builds without an owner cannot be
// replaced here, since NULL never equals an owner id.
bool SqlStorage::ReplaceBuild(int64_t id, int64_t ownerId, const std::string& name,
                              const std::vector<BuildPart>& parts, int64_t now) {
  if (ownerId <= 0) return false;
  bool replaced = Run(Stmt::ReplaceBuild, {id, ownerId, name, PartsText(parts), now}).changes > 0;
  Changed();
  return replaced;
}

bool SqlStorage::DeleteBuild(int64_t id, int64_t ownerId) {
  if (ownerId <= 0) return false;
  bool deleted = Run(Stmt::DeleteBuild, {id, ownerId}).changes > 0;
  Changed();
  return deleted;
}

// Only for statements that start with kBuildColumns, because each row goes through BuildFromRow.
std::vector<Storage::Build> SqlStorage::Builds(Stmt s, const std::vector<Value>& params) {
  Result r = Run(s, params);
  std::vector<Build> out;
  out.reserve(r.rows.size());
  for (auto& row : r.rows) out.push_back(BuildFromRow(row));
  return out;
}

std::optional<Storage::Build> SqlStorage::GetBuild(int64_t id) {
  auto builds = Builds(Stmt::GetBuild, {id});
  if (builds.empty()) return std::nullopt;
  return builds[0];
}

std::vector<Storage::Build> SqlStorage::OwnBuilds(int64_t ownerId) {
  if (ownerId <= 0) return {};
  return Builds(Stmt::OwnBuilds, {ownerId});
}

std::vector<Storage::Build> SqlStorage::PublicBuilds() { return Builds(Stmt::PublicBuilds, {}); }
std::vector<Storage::Build> SqlStorage::BestSellers() { return Builds(Stmt::BestSellers, {}); }
std::vector<Storage::Build> SqlStorage::AllBuilds() { return Builds(Stmt::AllBuilds, {}); }

// Does not check the owner, so that is up to the caller.
bool SqlStorage::SetPublic(int64_t id, bool isPublic) {
  bool set = Run(Stmt::SetPublic, {id, int64_t{isPublic ? 1 : 0}}).changes > 0;
  Changed();
  return set;
}

// Ranks follow list order: {7, 3} gives build 7 rank 1 and build 3 rank 2. An unknown id rolls
// everything back, keeping the previous list; an empty list clears it. A repeated id ends with its
// last rank.
bool SqlStorage::SetBestSellers(const std::vector<int64_t>& ids) {
  // Its destructor calls Changed() after InTransaction has finished, also when that throws.
  struct Mark {
    SqlStorage& s;
    ~Mark() { s.Changed(); }
  } mark{*this};
  return InTransaction([&](Connection& c) {
    c.Run(Stmt::ClearBestSellers, {});
    int64_t rank = 1;
    for (int64_t id : ids)
      if (c.Run(Stmt::SetBestSellerRank, {id, rank++}).changes == 0) return false;
    return true;
  });
}

void SqlStorage::SetSetting(const std::string& key, const std::string& value) {
  Run(Stmt::SetSetting, {key, value});
  Changed();
}

// nullopt means the key is absent, which differs from a stored empty value.
std::optional<std::string> SqlStorage::GetSetting(const std::string& key) {
  Result r = Run(Stmt::GetSetting, {key});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Text(0);
}

bool SqlStorage::SeedOnce(const std::vector<Seed>& seeds, int64_t now) {
  struct Mark {
    SqlStorage& s;
    ~Mark() { s.Changed(); }
  } mark{*this};
  return InTransaction([&](Connection& c) {
    // Inserting the seeded key is the claim: no change means seeding was done before. It shares
    // the transaction with the builds, so a failure undoes both and a later call can try again.
    if (c.Run(Stmt::ClaimSetting, {std::string("seeded"), std::to_string(now)}).changes == 0)
      return false;
    for (const Seed& seed : seeds) {
      Result r = c.Run(Stmt::AddBuild,
                       {std::monostate{}, seed.name, PartsText(seed.parts),
                        int64_t{seed.is_public ? 1 : 0}, int64_t{seed.best_seller_rank}, now});
      // Goes through c to stay in the transaction. If several seeds carry the flag, the last one
      // wins, as the statement overwrites the value.
      if (seed.build_of_the_week && !r.rows.empty())
        c.Run(Stmt::SetSetting, {std::string("week_build"), r.rows[0].Text(0)});
    }
    return true;
  });
}

}  // namespace scooter::server
