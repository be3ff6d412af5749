/*
 * Turns one request body into one answer: Handle parses the envelope, picks the command and passes
 * its parameters to a handler, which reads the catalogue and storage and replies with JSON.
 * Handlers for a user's own data first resolve the envelope's token to a user id through
 * TokenOwner; Login is what issues such tokens. Only the shared lists keep state in the process,
 * in a cache guarded by a mutex. Refusals take two forms, an HTTP error status or a 200 whose body
 * tells of the failure, and the choice matters to the client.
 */
#include "server/CommandProcessor.h"

#include <sodium.h>

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/device/PasswordHash.h"
#include "engine/json/JsonNode.h"
#include "rules/CompatibilityRules.h"
#include "server/Catalogue.h"
#include "server/EmailAddress.h"
#include "server/Storage.h"

namespace scooter::server {

namespace {

using engine::JsonNode;
using Json = nlohmann::ordered_json;
using Answer = CommandProcessor::Answer;

std::string Dump(const Json& j) {
  // Stored names may hold bytes that are not UTF-8; they must not break the answer.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Leaves the answer's command empty; Handle fills it in after the handler returns.
Answer Reply(const Json& j, int status = 200) { return {status, Dump(j), {}}; }

Answer Error(int status, const std::string& code, const std::string& message) {
  return Reply(Json{{"status", "error"}, {"error", code}, {"message", message}}, status);
}

Answer Missing(const std::string& name) {
  return Error(400, "missing_parameter", "Missing parameter \"" + name + "\"");
}

// Sends 200 for a failure too, so the caller has to read "status" to learn the outcome. Error is
// the one that sets an HTTP error code.
Answer StatusReply(bool ok, const std::string& message) {
  return Reply(Json{{"status", ok ? "ok" : "error"}, {"message", message}});
}

Json PriceJson(const Catalogue::Price& p) {
  return Json{{"amount", p.amount},
              {"currency_token", p.currency_token},
              {"currency_code", p.currency_code}};
}

// A build as the list readers take it.
Json BuildJson(int64_t id, const std::string& name, const std::vector<BuildPart>& parts,
               const Catalogue::BuildPrice& price) {
  // "product_ids" and "product_ids_with_sku" are filled in the same loop, so entry n of both is
  // the same part.
  Json ids = Json::array(), withSku = Json::array(), prices = Json::array();
  for (auto& p : parts) {
    ids.push_back(p.id);
    withSku.push_back(Json{{"id", p.id}, {"sku", p.sku}});
  }
  for (auto& p : price.prices) prices.push_back(PriceJson(p));
  return Json{{"id", id},         {"name", name},       {"price", PriceJson(price.price)},
              {"prices", prices}, {"product_ids", ids}, {"product_ids_with_sku", withSku}};
}

// The parts of a "products" parameter: objects with "id" and "sku". Nothing when the value is
// not an array or an entry has no usable id.
std::optional<std::vector<BuildPart>> ReadParts(const JsonNode& products) {
  if (!products.IsArray()) return std::nullopt;
  std::vector<BuildPart> parts;
  for (const JsonNode& p : products.Elements()) {
    if (!p.IsObject()) return std::nullopt;
    // One bad entry rejects the whole list, so a build is never saved or judged with some of its
    // parts silently dropped. An empty array is accepted and gives no parts.
    int id = p.GetInt("id");
    if (id <= 0) return std::nullopt;
    // A null or empty sku becomes the text "null", which the catalogue reads as no chosen variant
    // and prices by the first variant that has the currency.
    std::string sku = p["sku"].IsNull() ? "null" : p.GetString("sku");
    parts.push_back({id, sku.empty() ? "null" : sku});
  }
  return parts;
}

const std::string& DummyHash() {
  // Verified against when the address is unknown, so both cases take the same time.
  static const std::string hash = engine::PasswordHash::Hash("no account has this password");
  return hash;
}

}  // namespace

// Answers of the lists that are the same for every client ("own" is not), kept while the
// storage has seen no change through this process and for at most a second, as other
// processes may change a shared database (operator commands, more servers).
struct CommandProcessor::ListCache {
  struct Entry {
    uint64_t changes;
    std::chrono::steady_clock::time_point made;
    // Shared ownership lets a reader go on using the text after the lock is released, even if Put
    // replaces or clears the entry meanwhile.
    std::shared_ptr<const std::string> body;
  };
  static constexpr auto kLifetime = std::chrono::seconds(1);
  static constexpr size_t kMaxEntries = 64;  // type and currency pairs; outside text picks them

  // The count must be equal, not merely close: an entry made at count 7 is useless at 8, however
  // fresh it is. Age is measured on the steady clock, so setting the system time does not stretch
  // or cut an entry's life.
  std::shared_ptr<const std::string> Find(const std::string& key, uint64_t changes) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end() || it->second.changes != changes ||
        std::chrono::steady_clock::now() - it->second.made > kLifetime)
      return nullptr;
    return it->second.body;
  }
  void Put(const std::string& key, uint64_t changes, std::string body) {
    // The text is moved into its shared object before the lock is taken, which keeps other
    // requests from waiting on the allocation.
    auto shared = std::make_shared<const std::string>(std::move(body));
    std::lock_guard<std::mutex> lock(mutex);
    // A full cache is emptied rather than trimmed: with 64 entries, a new key leaves just itself.
    // Refreshing a key already present does not trigger this.
    if (entries.size() >= kMaxEntries && !entries.count(key)) entries.clear();
    entries[key] = {changes, std::chrono::steady_clock::now(), std::move(shared)};
  }

  // Guards entries; both Find and Put hold it for every access to the map.
  std::mutex mutex;
  std::map<std::string, Entry> entries;
};

// Keeps references to the catalogue and the storage, so both must outlive this object.
CommandProcessor::CommandProcessor(const Catalogue& catalogue, Storage& storage, Options options)
    : catalogue_(catalogue),
      storage_(storage),
      options_(std::move(options)),
      lists_(std::make_unique<ListCache>()) {}

// Defined here because ListCache is only declared in the header, and unique_ptr needs the complete
// type to delete it.
CommandProcessor::~CommandProcessor() = default;

// Token expiry and the login window both use this time, so a clock given in the options controls
// them together.
int64_t CommandProcessor::Now() const {
  if (options_.clock) return options_.clock();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The hash takes no key or salt, so the same token gives the same digest each time and can be
// looked up by equality. The 32 bytes become 64 hex characters; the buffer has one more for the
// terminator sodium_bin2hex writes.
std::string CommandProcessor::TokenDigest(std::string_view token) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  char hex[crypto_generichash_BYTES * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

// An empty token is answered without asking the storage. Callers turn an empty result into a 401.
std::optional<int64_t> CommandProcessor::TokenOwner(const JsonNode& envelope) const {
  std::string token = envelope.GetString("token");
  if (token.empty()) return std::nullopt;
  return storage_.TokenUser(TokenDigest(token), Now());
}

Answer CommandProcessor::Handle(std::string_view body) const {
  auto doc = engine::JsonDocument::Parse(body);
  // These two early returns leave Answer::command empty, which tells the request log that no
  // command was named.
  if (!doc || !doc->root().IsObject())
    return Error(400, "malformed_body", "The body is not a JSON object");
  JsonNode envelope = doc->root();
  if (!envelope["command"].IsString())
    return Error(400, "missing_command", "The body names no \"command\"");
  std::string command = envelope.GetString("command");
  JsonNode params = envelope["parameters"];

  Answer answer;
  // Takes no parameters, so it is chosen before the check that "parameters" is an object. A new
  // command with parameters has to be added both to the list of names below and to the chain
  // inside it, as the last else there stands for delete_config.
  if (command == "get_promo") {
    answer = GetPromo();
  } else if (command == "get_products" || command == "list_configs" || command == "login" ||
             command == "create_user" || command == "update_user" || command == "save_config" ||
             command == "delete_config") {
    if (!params.IsObject()) {
      answer = Missing("parameters");
    } else if (command == "get_products") {
      answer = GetProducts(params);
    } else if (command == "list_configs") {
      answer = ListConfigs(envelope, params);
    } else if (command == "login") {
      answer = Login(params);
    } else if (command == "create_user") {
      answer = CreateUser(params);
    } else if (command == "update_user") {
      answer = UpdateUser(envelope, params);
    } else if (command == "save_config") {
      answer = SaveConfig(envelope, params);
    } else {
      answer = DeleteConfig(envelope, params);
    }
  } else {
    // The message needs the name as sent, so it is built before the next line overwrites it.
    answer = Error(400, "unknown_command", "Unknown command \"" + command + "\"");
    command = "unknown";  // outside text stays out of the log
  }
  answer.command = command;
  return answer;
}

// Judges each catalogue product against the current selection. Products that do not fit stay in
// the list, flagged false, so the client can still show them.
Answer CommandProcessor::GetProducts(const JsonNode& params) const {
  if (!params.Has("products")) return Missing("products");
  auto selection = ReadParts(params["products"]);
  if (!selection) return Error(400, "bad_parameter", "\"products\" must list objects with an id");
  // Zero or less means no filter, and the answer then covers all categories.
  int category = params.GetInt("category");

  std::vector<std::string> selectedClasses;
  // Ids the catalogue does not know are skipped and do not affect the result.
  for (auto& part : *selection)
    if (const Catalogue::Product* p = catalogue_.Find(part.id))
      selectedClasses.push_back(p->comp_alg);
  // By the rows of kCompTable, a selected "wheels 2" rules out "deck 2", "fork 1" and "fork 3", so
  // products of those classes get false below.
  auto incompatible = CompatibilityRules::IncompatibleTypes(selectedClasses);

  Json products = Json::array();
  for (const Catalogue::Product& p : catalogue_.Products()) {
    if (category > 0 && p.category != category) continue;
    products.push_back(
        Json{{"id", p.id},
             {"is_compatible", CompatibilityRules::IsCompatible(p.comp_alg, incompatible)}});
  }
  return Reply(Json{{"products", products}});
}

Answer CommandProcessor::GetPromo() const {
  // An unset setting becomes an empty string, so the client finds all four keys in each answer.
  auto get = [&](const char* key) { return storage_.GetSetting(key).value_or(""); };
  return Reply(Json{{"image", get("promo_image")},
                    {"code", get("promo_code")},
                    {"start", get("promo_start")},
                    {"end", get("promo_end")}});
}

// Builds one of five lists, priced in the requested currency. Shared types go through the cache:
// look up, build on a miss, store at the end. Error returns leave before the store, so only good
// answers are kept.
Answer CommandProcessor::ListConfigs(const JsonNode& envelope, const JsonNode& params) const {
  if (!params.Has("type")) return Missing("type");
  if (!params.Has("currency_code")) return Missing("currency_code");
  std::string type = params.GetString("type");
  std::string currency = params.GetString("currency_code");

  const bool shared = type != "own";
  // Only known types get stored and none of them contains a line break, so two different pairs
  // cannot end up under one key.
  const std::string key = type + '\n' + currency;
  const uint64_t changes = storage_.ChangeCount();  // read first: a change meanwhile voids it
  if (shared)
    if (auto body = lists_->Find(key, changes)) return {200, *body, {}};

  Json list = Json::array();
  // Prices are worked out from the catalogue at listing time, not read from the stored build.
  auto addStored = [&](const std::vector<Storage::Build>& builds) {
    for (auto& b : builds)
      list.push_back(BuildJson(b.id, b.name, b.parts, catalogue_.PriceOf(b.parts, currency)));
  };
  if (type == "public") {
    addStored(storage_.PublicBuilds());
  } else if (type == "best_sellers") {
    addStored(storage_.BestSellers());
  } else if (type == "own") {
    // The answer depends on the token, which is not part of the cache key; caching it would show
    // one user's builds to another.
    auto owner = TokenOwner(envelope);
    if (!owner) return Error(401, "invalid_token", "Sign in to list your builds");
    addStored(storage_.OwnBuilds(*owner));
  } else if (type == "customs_week") {
    // With no setting, or no build under that id, the list is simply empty and not an error.
    auto id = storage_.GetSetting("week_build");
    if (id) {
      if (auto b = storage_.GetBuild(std::strtoll(id->c_str(), nullptr, 10))) addStored({*b});
    }
  } else if (type == "library") {
    for (const Catalogue::CompleteScooter& c : catalogue_.Completes()) {
      // May be null, as a complete scooter need not be a product of the catalogue. It then counts
      // as not archived, and its price comes from its parts.
      const Catalogue::Product* product = catalogue_.Find(c.bcid);
      // The scooter's own price when the catalogue has one, else what its parts cost.
      Catalogue::BuildPrice price = catalogue_.PriceOf({{c.bcid, "null"}}, currency);
      // Looks at all currencies, not just the requested one: a scooter priced only in AUD keeps
      // its own prices for a USD request as well.
      if (price.prices.empty()) price = catalogue_.PriceOf(c.parts, currency);
      Json build = BuildJson(c.bcid, c.name, c.parts, price);
      Json out;
      out["id"] = c.bcid;
      out["bc_id"] = c.bcid;
      out["name"] = c.name;
      out["archived"] = product && product->archived;
      // The JSON type keeps insertion order, so copying the rest afterwards puts "bc_id" and
      // "archived" among the first keys. The loop's key hides the cache key of the same name,
      // which is needed again after the loop.
      for (auto& [key, value] : build.items())
        if (key != "id" && key != "name") out[key] = value;
      list.push_back(std::move(out));
    }
  } else {
    return Error(400, "bad_parameter", "Unknown list type");
  }
  Answer answer = Reply(Json{{"configurations", list}});
  // Stored under the count read at the start. If it was 7 and a change made it 8 during the build,
  // the next Find asks for 8 and misses, so a half-outdated list is not served.
  if (shared) lists_->Put(key, changes, answer.body);
  return answer;
}

// Checks the failure count, then the password, then issues a token. All refusals after the
// parameter checks carry the same keys as a success, with status 200.
Answer CommandProcessor::Login(const JsonNode& params) const {
  if (!params.Has("login")) return Missing("login");
  if (!params.Has("password")) return Missing("password");
  // CreateUser lower-cases addresses the same way, so sign-in ignores ASCII case and differently
  // cased attempts share one failure count.
  std::string email = engine::Strings::AsciiLower(params.GetString("login"));
  std::string password = params.GetString("password");
  int64_t now = Now();
  // With the default 900 seconds, a sign-in at 10000 counts failures from 9100 on.
  int64_t windowStart = now - options_.loginWindowSeconds;

  // The client reads a short token as a refused sign-in, whatever the reason.
  auto refused = [](const char* code, const char* message) {
    return Reply(Json{{"token", ""},
                      {"id", 0},
                      {"first_name", ""},
                      {"last_name", ""},
                      {"error", code},
                      {"message", message}});
  };
  // Comes before any hashing, so a blocked address costs little. Even the right password is
  // refused here, and the refused attempt is not recorded as another failure. By default five
  // failures are allowed and the sixth attempt is turned away.
  if (storage_.LoginFailures(email, windowStart) >= options_.maxLoginFailures)
    return refused("too_many_attempts", "Too many sign-in attempts; try again later");

  auto user = storage_.FindUserByEmail(email);
  // The comma expression runs the dummy check for its duration only, drops its result and yields
  // false.
  bool ok = user ? engine::PasswordHash::Verify(user->password_hash, password)
                 : (engine::PasswordHash::Verify(DummyHash(), password), false);
  if (!ok) {
    // Failures are also recorded for addresses without an account, so being blocked does not
    // reveal whether one exists.
    storage_.AddLoginFailure(email, now, windowStart);
    return refused("wrong_credentials", "Wrong email address or password");
  }
  // Reached only with the right password, so earlier slips no longer count against the user.
  storage_.ClearLoginFailures(email);
  storage_.DeleteExpiredTokens(now);
  std::string token = engine::PasswordHash::RandomToken(32);
  // The storage receives the digest and the expiry time; the token itself leaves only in this
  // reply and cannot be read back later. The default lifetime is 2592000 seconds, or 30 days.
  storage_.AddToken(TokenDigest(token), user->id, now + options_.tokenLifetimeSeconds);
  return Reply(Json{{"token", token},
                    {"id", user->id},
                    {"first_name", user->first_name},
                    {"last_name", user->last_name}});
}

Answer CommandProcessor::CreateUser(const JsonNode& params) const {
  for (const char* key : {"first_name", "last_name", "email", "password"})
    if (!params.Has(key)) return Missing(key);
  std::string email = engine::Strings::AsciiLower(params.GetString("email"));
  std::string password = params.GetString("password");
  // A missing parameter is a 400, but a bad value is a 200 with "status" set to "error" and a
  // message for the user.
  if (!EmailAddress::IsValid(email)) return StatusReply(false, "Email seems to be invalid");
  if (password.empty()) return StatusReply(false, "The password must not be empty");

  const char* taken = "An account with this email address already exists";
  if (storage_.FindUserByEmail(email)) return StatusReply(false, taken);  // spares the hashing
  std::string hash = engine::PasswordHash::Hash(password);
  // An empty hash means hashing failed. Storing it would create an account without a usable
  // password.
  if (hash.empty()) return Error(500, "server_error", "The account could not be created");
  Storage::User user{0, email, params.GetString("first_name"), params.GetString("last_name"), hash};
  // The earlier lookup does not settle it: two requests for one address can both pass it, so the
  // storage's own refusal is handled as well.
  if (!storage_.CreateUser(user, Now())) return StatusReply(false, taken);
  return StatusReply(true, "Account created");
}

Answer CommandProcessor::UpdateUser(const JsonNode& envelope, const JsonNode& params) const {
  if (!params.Has("customer_id")) return Missing("customer_id");
  if (!params["fields"].IsObject()) return Missing("fields");
  int64_t customer = params["customer_id"].AsInt64();
  auto owner = TokenOwner(envelope);
  if (!owner) return Error(401, "invalid_token", "Sign in to change your account");
  // The customer id comes from the request body, so it counts only when it matches the token's
  // owner.
  if (*owner != customer)
    return Error(403, "forbidden", "This token does not belong to that account");
  auto user = storage_.FindUserById(customer);
  // The account can be gone although its token was still found; the answer is then the same as for
  // a foreign account.
  if (!user) return Error(403, "forbidden", "This token does not belong to that account");

  JsonNode fields = params["fields"];
  // Fields not sent keep their stored values, since UpdateUser writes both names and the hash
  // together.
  std::string first = fields.Has("first_name") ? fields.GetString("first_name") : user->first_name;
  std::string last = fields.Has("last_name") ? fields.GetString("last_name") : user->last_name;
  std::string hash = user->password_hash;
  std::string password = fields.GetString("password");
  // An absent or empty password keeps the old hash, so a form sent with that field blank changes
  // only the names.
  if (!password.empty()) {
    hash = engine::PasswordHash::Hash(password);
    if (hash.empty()) return Error(500, "server_error", "The account could not be changed");
  }
  if (!storage_.UpdateUser(customer, first, last, hash))
    return StatusReply(false, "The account could not be changed");
  return StatusReply(true, "Account updated");
}

Answer CommandProcessor::SaveConfig(const JsonNode& envelope, const JsonNode& params) const {
  if (!params.Has("name")) return Missing("name");
  if (!params.Has("products")) return Missing("products");
  auto parts = ReadParts(params["products"]);
  if (!parts) return Error(400, "bad_parameter", "\"products\" must list objects with an id");
  // A build has one product per part category.
  const size_t maxParts = catalogue_.PartCategoryCount();
  // The limit follows the catalogue: with eight part categories, a ninth product is refused. It is
  // checked before the token, so an oversized build gets 400 even when not signed in.
  if (parts->size() > maxParts)
    return Error(
        400, "too_many_parts",
        "A build holds at most " + std::to_string(maxParts) + " products, one per part category");
  auto owner = TokenOwner(envelope);
  if (!owner) return Error(401, "invalid_token", "Sign in to save builds");
  std::string name = params.GetString("name");

  // The presence of "id" decides between replacing a build and adding one. An id of zero or less
  // is an error and does not fall back to adding.
  if (params.Has("id")) {
    int64_t id = params["id"].AsInt64();
    if (id <= 0) return Error(400, "bad_parameter", "\"id\" must be a build id");
    // Someone else's build, or none at all: refused, nothing changes.
    if (!storage_.ReplaceBuild(id, *owner, name, *parts, Now()))
      return Reply(Json{{"error", "conflicting_data"}});
    // A replaced build keeps its id, so the client gets back the one it sent; a new build gets the
    // id the storage assigned.
    return Reply(Json{{"id", id}});
  }
  return Reply(Json{{"id", storage_.AddBuild(*owner, name, *parts, Now())}});
}

Answer CommandProcessor::DeleteConfig(const JsonNode& envelope, const JsonNode& params) const {
  if (!params.Has("id")) return Missing("id");
  int64_t id = params["id"].AsInt64();
  if (id <= 0) return Error(400, "bad_parameter", "\"id\" must be a build id");
  auto owner = TokenOwner(envelope);
  // The owner goes to the storage with the build id, so someone else's build and a nonexistent one
  // get the same 404.
  if (!owner) return Error(401, "invalid_token", "Sign in to delete builds");
  // The client counts only the transport's verdict, so a refusal must be an HTTP error.
  if (!storage_.DeleteBuild(id, *owner))
    return Error(404, "not_found", "You have no build with this id");
  return Reply(Json{{"status", "ok"}, {"id", id}});
}

}  // namespace scooter::server
