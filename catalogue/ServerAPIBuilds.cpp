// ServerAPI: the build lists of the configurator server and the signed-in user's saved builds.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <utility>

#include "assembly/ProductsManager.h"
#include "catalogue/JsonHelper.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/json/JsonBuilder.h"
#include "engine/json/JsonNode.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::JsonNode;
using engine::Log;

namespace {

// "product_ids": the array's JSON text with every "[", "]", space and double quote removed,
// split at commas, each piece a decimal integer. Nothing when a piece is not one: such a
// build cannot be told apart from a different one, so the caller leaves it out.
std::optional<std::vector<int>> ReadProductIds(const JsonNode& node) {
  // For example, ["12", 34] becomes 12,34 and gives the ids 12 and 34. An empty array leaves no
  // text and gives an empty list, which is a valid result and not a failure.
  std::string text = node.ToJson();
  std::erase_if(text, [](char c) { return c == '[' || c == ']' || c == ' ' || c == '"'; });
  std::vector<int> ids;
  if (text.empty()) return ids;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view piece(text.data() + start,
                           (comma == std::string::npos ? text.size() : comma) - start);
    int id = 0;
    auto r = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // from_chars stops at the first character that does not fit, so the end pointer is checked
    // too: 12a is refused although 12 was read. A number too large for int sets the error code,
    // and a trailing comma leaves an empty last piece, which is refused as well.
    if (piece.empty() || r.ec != std::errc() || r.ptr != piece.data() + piece.size())
      return std::nullopt;
    ids.push_back(id);
    if (comma == std::string::npos) return ids;
    start = comma + 1;
  }
}

// The members every list reader takes: price, prices, product ids and their skus. False when
// the product ids cannot be read.
bool ReadBuildParts(const JsonNode& e, Configuration& c) {
  // The ids are read first, so a refused build returns before any other member is filled in. The
  // caller must already have set c.id, which the warning names.
  auto ids = ReadProductIds(e["product_ids"]);
  if (!ids) {
    Log::Warning("Build " + std::to_string(c.id) + " left out: unreadable \"product_ids\" " +
                 e["product_ids"].ToJson());
    return false;
  }
  JsonNode price = e["price"];
  ProductPrice p;
  p.amount = price.GetFloat("amount");
  p.currency_token = price.GetString("currency_token");
  p.currency_code = price.GetString("currency_code");
  c.price = std::move(p);
  c.prices = JsonHelper::getJsonArray<ProductPrice>(e["prices"]);
  c.product_ids = std::move(*ids);
  // Takes one sku per element in the server's order. An element without a sku adds an empty
  // string, so the count still matches the array.
  JsonNode skus = e["product_ids_with_sku"];
  c.product_ids_with_sku.reserve(skus.Size());
  for (const JsonNode& s : skus.Elements()) c.product_ids_with_sku.push_back(s.GetString("sku"));
  return true;
}

// The "configurations" array of a list answer; an invalid node when the answer is not JSON
// or has none.
struct ListAnswer {
  // The document is owned here, so callers keep the ListAnswer in a local for as long as they read
  // its nodes. A null doc also lets LoadCustomOfTheWeek tell an answer that is not JSON from one
  // without builds.
  std::unique_ptr<engine::JsonDocument> doc;
  JsonNode configurations() const { return doc ? doc->root()["configurations"] : JsonNode(); }
};

ListAnswer ParseListAnswer(std::string_view response) {
  return {engine::JsonDocument::Parse(response)};
}

// The token the signed commands carry; empty while nobody is signed in.
std::string SignedInToken(const ServerAPI& api) {
  // Signed out, the commands that use this still carry a token member with an empty value.
  // LoadLibrary differs by passing no token at all.
  const LocalUser* user = api.LocalUser();
  return user ? user->Token() : std::string();
}

// The sku of a product's chosen variant, "null" when none is chosen.
std::string ChosenSku(const std::shared_ptr<Product>& p) {
  return p && p->selOptionValue ? p->selOptionValue->sku : "null";
}

// "products" of a save: each product's id (a number) and the sku of its chosen variant.
engine::JsonBuilder SavedProducts(const std::vector<std::shared_ptr<Product>>& products) {
  // An empty product pointer still adds an entry, with id 0 and sku "null", so the array has as
  // many entries as the selection.
  auto list = engine::JsonBuilder::Array();
  for (auto& p : products)
    list.Add(engine::JsonBuilder::Object()
                 .Set("id", engine::JsonBuilder::Number(p ? p->id : 0))
                 .Set("sku", ChosenSku(p)));
  return list;
}

// The build the server now keeps under `id`, as the own list shows it until it is next loaded.
std::shared_ptr<Configuration> SavedBuild(int id, const std::string& name,
                                          const std::vector<std::shared_ptr<Product>>& products,
                                          const std::vector<int>& product_ids) {
  // Only the total price is filled in, while the prices list stays empty. The save coroutines
  // therefore reload the own list after showing this entry.
  auto c = std::make_shared<Configuration>();
  c->id = id;
  c->name = name;
  c->product_ids = product_ids;
  for (auto& p : products) c->product_ids_with_sku.push_back(ChosenSku(p));
  ProductPrice price;
  if (auto* selection = ProductsManager::Instance())
    price.amount = selection->GetConfigurationPrice(product_ids);
  // The currency is taken from the first product alone. Without a product or a price there, the
  // currency members keep their defaults.
  if (!products.empty() && products.front() && products.front()->price) {
    price.currency_code = products.front()->price->currency_code;
    price.currency_token = products.front()->price->currency_token;
  }
  c->price = price;
  return c;
}

UIManager* UI() { return UIManager::Instance(); }

// A save, overwrite or delete result: what covered the wait goes, then the message.
void Report(void (UIManager::*hide)(), const char* message) {
  // The hide method is passed as a member pointer, so each kind of result takes down its own bar
  // or dialog. Without a UI, nothing is shown.
  if (!UI()) return;
  (UI()->*hide)();
  UI()->ShowMessage(message, 5);
}

// The generator is seeded once, on first use, and then kept, so later picks continue the same
// sequence.
std::mt19937& StaffPickRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

// --- the lists

void ServerAPI::LoadPublicList() { LoadCustomConfigList(LIST_PUBLIC); }
void ServerAPI::LoadBestSellersList() { LoadCustomConfigList(LIST_BESTSELLERS); }
void ServerAPI::LoadSavedList() { LoadCustomConfigList(LIST_OWN); }

// Needs a signed-in user, because the request carries that user's token. The list type is both
// sent to the server and used to choose which reader gets the answer.
void ServerAPI::LoadCustomConfigList(const std::string& lst_type) {
  // The type is written with its namespace because inside this class the plain name means the
  // LocalUser() method.
  const scooter::LocalUser* user = LocalUser();
  if (!user) {
    Log::Warning("LoadCustomConfigList(" + lst_type + "): nobody is signed in; nothing is sent");
    return;
  }
  auto parameters =
      engine::JsonBuilder::Object().Set("type", lst_type).Set("currency_code", UserCurrencyCode());
  std::string body =
      CommandEnvelope("list_configs", std::move(parameters), user->Token()).ToStructuredText();
  // The type is captured by copy, since the reference parameter may be gone when the answer comes.
  auto onSuccess = [this, lst_type](const std::string& response) {
    if (lst_type == LIST_PUBLIC)
      ProcessPublicList(response);
    else if (lst_type == LIST_BESTSELLERS)
      ProcessBestSellersList(response);
    else if (lst_type == LIST_OWN)
      ProcessOwnList(response);
  };
  // A failed request is only logged, so the list and its view stay as they were.
  auto onFail = [lst_type](const std::string& error) {
    Log::Warning("list_configs " + lst_type + " failed: " + error);
  };
  StartTask(CallPostCommand(std::move(body), onSuccess, onFail, false));
}

void ServerAPI::ProcessPublicList(std::string_view response) {
  ProcessCustomProductListData(list_configs_public, response, [] {
    if (UI()) UI()->GeneratePublicList();
  });
}

void ServerAPI::ProcessBestSellersList(std::string_view response) {
  ProcessCustomProductListData(list_configs_best_sellers, response, [] {
    if (UI()) UI()->GenerateBestSellersList();
  });
}

void ServerAPI::ProcessOwnList(std::string_view response) {
  ProcessCustomProductListData(list_configs_own, response, [] {
    if (UI()) UI()->GenerateOwnList();
  });
}

// Shared by the public, best seller and own lists, which differ only in the list they fill and the
// view they rebuild.
void ServerAPI::ProcessCustomProductListData(BuildList& listToPopulate,
                                             std::string_view successResponse,
                                             const std::function<void()>& callback) {
  // The old builds go before the answer is parsed. An answer that is not JSON therefore leaves the
  // list empty, and the callback still runs so that the view shows it.
  listToPopulate = BuildList();
  ListAnswer answer = ParseListAnswer(successResponse);
  JsonNode list = answer.configurations();
  listToPopulate.reserve(list.Size());
  for (const JsonNode& e : list.Elements()) {
    auto c = std::make_shared<Configuration>();
    c->id = e.GetInt("id");
    c->name = e.GetString("name");
    if (ReadBuildParts(e, *c)) listToPopulate.push_back(std::move(c));
  }
  if (callback) callback();
}

engine::Task ServerAPI::LoadCustomOfTheWeek() {
  // A repeat after an answer that was not JSON waits first, so a broken server is not
  // asked again in every frame.
  if (float wait = std::exchange(weekRetryWait_, 0.0f); wait > 0) co_await engine::Seconds{wait};
  auto parameters = engine::JsonBuilder::Object()
                        .Set("type", "customs_week")
                        .Set("currency_code", UserCurrencyCode());
  std::string body =
      CommandEnvelope("list_configs", std::move(parameters), SignedInToken(*this)).ToCompactText();
  std::string error, response;
  co_await CallPlainPostCommand(std::move(body), [&](const std::string& e, const std::string& a) {
    error = e;
    response = a;
  });
  // Cleared only after the reply, so the previous build stays available while the request is on
  // its way. A failed request empties the list too.
  list_configs_customoftheweek = BuildList();
  if (!error.empty()) {
    Log::Error("ERROR:" + error);
    weekFailures_ = 0;
    co_return;
  }
  ListAnswer answer = ParseListAnswer(response);
  if (!answer.doc) {
    // The delay doubles with each answer in a row that is not JSON: failure counts of 0, 1 and 2
    // give one, two and four times the base, up to the maximum. The small lower bound keeps the
    // wait above zero, so the next run really does pause.
    float delay = customOfTheWeekRetryDelay * std::pow(2.0f, static_cast<float>(weekFailures_));
    weekRetryWait_ = std::max(std::min(delay, customOfTheWeekMaxRetryDelay), 1e-4f);
    ++weekFailures_;
    Log::Warning("The build of the week is not JSON; asking again in " +
                 std::to_string(weekRetryWait_) + " s");
    // The wait must be stored before this call, because the new run reads it first. A fresh task
    // is started instead of looping here, and this one ends.
    StartTask(LoadCustomOfTheWeek());
    co_return;
  }
  weekFailures_ = 0;
  for (const JsonNode& e : answer.configurations().Elements()) {
    auto c = std::make_shared<Configuration>();
    c->id = e.GetInt("id");
    c->name = e.GetString("name");
    if (!ReadBuildParts(e, *c)) continue;
    list_configs_customoftheweek.push_back(std::move(c));
    // Called for each build kept but always with the first one, so the view never changes to a
    // later build. If no build can be read, the view is not told.
    if (UI()) UI()->SetCustomOfTheWeekConfiguration(list_configs_customoftheweek.front());
  }
}

// Works without a signed-in user. The list is emptied before the request, so it stays empty if the
// request fails, and in that case the view is not rebuilt.
engine::Task ServerAPI::LoadLibrary() {
  list_configs_library = BuildList();
  auto parameters = engine::JsonBuilder::Object()
                        .Set("currency_code", UserCurrencyCode())
                        .Set("type", "library")
                        .Set("version", "2");
  std::string body = CommandEnvelope("list_configs", std::move(parameters)).ToStructuredText();
  // Stays empty when the request fails, which sets that case apart from a reply with no text.
  std::optional<std::string> response;
  co_await CallPostCommand(
      std::move(body), [&](const std::string& text) { response = text; },
      [](const std::string& error) { Log::Warning("list_configs library failed: " + error); },
      false);
  if (!response) co_return;
  ReadLibrary(*response);
  // The picks need the archived flags set by ReadLibrary, and they must be made before the view is
  // built from the list.
  Make6StaffPicks();
  if (UI()) UI()->GenerateLibraryList();
}

// Appends to the library list and relies on LoadLibrary having emptied it.
void ServerAPI::ReadLibrary(std::string_view response) {
  ListAnswer answer = ParseListAnswer(response);
  JsonNode list = answer.configurations();
  list_configs_library.reserve(list.Size());
  for (const JsonNode& e : list.Elements()) {
    auto c = std::make_shared<Configuration>();
    c->id = e.GetInt("id");
    c->bc_id = e.GetInt("bc_id");
    c->name = e.GetString("name");
    c->staff_pick = false;
    c->archived = e.GetBool("archived");
    // A build counts as archived if the server says so, if its product is archived or if the
    // product has no stock left. When the product is not found, the server's flag decides alone.
    if (auto product = GetProduct(c->bc_id))
      c->archived = c->archived || product->archived || product->inventory_level <= 0;
    if (ReadBuildParts(e, *c)) list_configs_library.push_back(std::move(c));
  }
}

// Picks at random among the builds that are not archived. With ten of them, four are dropped and
// six remain; with six or fewer, all are picked.
void ServerAPI::Make6StaffPicks() {
  std::vector<int> ids;
  for (auto& c : list_configs_library)
    if (!c->archived) ids.push_back(c->id);
  while (ids.size() > 6) {
    // The range is rebuilt in each round because the list has become one shorter.
    std::uniform_int_distribution<size_t> position(0, ids.size() - 1);
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(position(StaffPickRandom())));
  }
  // Flags are only switched on here, so the method depends on ReadLibrary having set them to
  // false.
  for (auto& c : list_configs_library)
    if (std::find(ids.begin(), ids.end(), c->id) != ids.end()) c->staff_pick = true;
}

// --- saved builds

bool ServerAPI::CheckIfSavedConfigurationExists(const std::string& saveName) const {
  // Compares the exact name, case included, with the own list as held in memory. The server is not
  // asked.
  return std::any_of(list_configs_own.begin(), list_configs_own.end(),
                     [&](const auto& c) { return c->name == saveName; });
}

int ServerAPI::GetSavedConfigurationId(const std::string& saveName) const {
  // Gives the first match if several builds share the name, and -1 if there is none.
  for (auto& c : list_configs_own)
    if (c->name == saveName) return c->id;
  return -1;
}

// The loading bar shown here is taken down by SaveConfig_Success or SaveConfig_Failed, so each way
// out of the coroutine has to call one of them.
void ServerAPI::SaveConfiguration(const std::string& name,
                                  const std::vector<std::shared_ptr<Product>>& products,
                                  const std::vector<int>& product_ids) {
  if (UI()) UI()->ShowLoadingBarForConfigurator();
  StartTask(SaveConfigCoroutine(name, products, product_ids));
}

void ServerAPI::OverwriteSaveConfiguration(const std::string& name,
                                           const std::vector<std::shared_ptr<Product>>& products,
                                           const std::vector<int>& product_ids, int saveId) {
  StartTask(OverwriteSaveConfigCoroutine(name, products, product_ids, saveId));
}

void ServerAPI::DeleteConfiguration(int id) { StartTask(DeleteConfigCoroutine(id)); }

// The name, products and ids are held by value, as they are needed again after the wait to build
// the list entry.
engine::Task ServerAPI::SaveConfigCoroutine(std::string name,
                                            std::vector<std::shared_ptr<Product>> products,
                                            std::vector<int> product_ids) {
  auto parameters =
      engine::JsonBuilder::Object().Set("name", name).Set("products", SavedProducts(products));
  std::string body =
      CommandEnvelope("save_config", std::move(parameters), SignedInToken(*this)).ToCompactText();
  std::string error, response;
  co_await CallPlainPostCommand(std::move(body), [&](const std::string& e, const std::string& a) {
    error = e;
    response = a;
  });
  if (!error.empty()) {
    Log::Error("ERROR:" + error);
    SaveConfig_Failed();
    co_return;
  }
  // An answer without the new build's id has not saved anything: listing a build the
  // server does not keep would show a save that never happened.
  auto doc = engine::JsonDocument::Parse(response);
  // An answer that is not JSON or has no id gives 0, which the check below treats as a failed
  // save.
  int id = doc ? doc->root().GetInt("id") : 0;
  if (id <= 0) {
    Log::Error("save_config answered without the build's id: " + response);
    SaveConfig_Failed();
    co_return;
  }
  list_configs_own.push_back(SavedBuild(id, name, products, product_ids));
  if (UI()) UI()->GenerateOwnList();
  SaveConfig_Success();
  // The build as listed here has no prices of its own (they are the server's); the server's
  // own list brings them, so the rack does not show it at 0.00.
  LoadSavedList();
}

// Uses the same command as a new save. The added id tells the server which build to replace.
engine::Task ServerAPI::OverwriteSaveConfigCoroutine(std::string name,
                                                     std::vector<std::shared_ptr<Product>> products,
                                                     std::vector<int> product_ids, int saveId) {
  auto parameters = engine::JsonBuilder::Object()
                        .Set("name", name)
                        .Set("id", engine::JsonBuilder::Number(saveId))
                        .Set("products", SavedProducts(products));
  std::string body =
      CommandEnvelope("save_config", std::move(parameters), SignedInToken(*this)).ToCompactText();
  std::string error, response;
  co_await CallPlainPostCommand(std::move(body), [&](const std::string& e, const std::string& a) {
    error = e;
    response = a;
  });
  if (!error.empty()) {
    Log::Error("ERROR:" + error);
    OverwriteSaveConfig_Failed();
    co_return;
  }
  auto doc = engine::JsonDocument::Parse(response);
  // This refusal arrives as a normal answer with an error member, so the transport error above
  // does not catch it.
  if (doc && doc->root().GetString("error") == "conflicting_data") {
    OverwriteSaveConfig_Failed();
    co_return;
  }
  auto saved = SavedBuild(saveId, name, products, product_ids);
  // Replaces the entry in its place, so the order of the list is kept. If the id is not in the
  // list, nothing changes here and the reload brings the build in.
  for (auto& c : list_configs_own)
    if (c->id == saveId) c = saved;
  if (UI()) UI()->GenerateOwnList();
  OverwriteSaveConfig_Success();
  LoadSavedList();
}

// The build leaves the own list only after the request has succeeded, so a failure keeps it
// visible. No reload follows, since removing the entry needs no data from the server.
engine::Task ServerAPI::DeleteConfigCoroutine(int id) {
  auto parameters = engine::JsonBuilder::Object().Set("id", engine::JsonBuilder::Number(id));
  std::string body =
      CommandEnvelope("delete_config", std::move(parameters), SignedInToken(*this)).ToCompactText();
  std::string error, response;
  co_await CallPlainPostCommand(std::move(body), [&](const std::string& e, const std::string& a) {
    error = e;
    response = a;
  });
  if (!error.empty()) {
    Log::Error("ERROR:" + error);
    DeleteConfig_Failed();
    co_return;
  }
  Log::Info(serverUrl + "/ " + response);
  std::erase_if(list_configs_own, [id](const auto& c) { return c->id == id; });
  if (UI()) UI()->GenerateOwnList();
  DeleteConfig_Success();
}

// Also takes down the bar that SaveConfiguration put up before the request.
void ServerAPI::SaveConfig_Success() {
  Report(&UIManager::HideLoadingBarConfigurator, "Saved successfully");
}

void ServerAPI::SaveConfig_Failed() {
  Report(&UIManager::HideLoadingBarConfigurator, "Save failed");
}

// Overwriting is confirmed in a dialog, so that is what gets hidden here instead of the
// configurator's loading bar.
void ServerAPI::OverwriteSaveConfig_Success() {
  Report(&UIManager::HideOwerwriteDialog, "Overwrite Saved successfully");
}

void ServerAPI::OverwriteSaveConfig_Failed() {
  Report(&UIManager::HideOwerwriteDialog, "Overwrite Save failed");
}

void ServerAPI::DeleteConfig_Success() {
  Report(&UIManager::HideDeleteConfigDialog, "Build deleted");
}

void ServerAPI::DeleteConfig_Failed() {
  Report(&UIManager::HideDeleteConfigDialog, "Failed to delete build");
}

}  // namespace scooter
