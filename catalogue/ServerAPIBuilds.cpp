// ServerAPI: the build lists of the configurator server and the signed-in user's saved builds.
#include <algorithm>
#include <charconv>
#include <random>

#include "catalogue/JsonHelper.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"

namespace scooter {

using engine::JsonNode;
using engine::Log;

namespace {

// "product_ids": the array's JSON text with every "[", "]", space and double quote removed,
// split at commas, each piece a decimal integer. Nothing when a piece is not one: such a
// build cannot be told apart from a different one, so the caller leaves it out.
std::optional<std::vector<int>> ReadProductIds(const JsonNode& node) {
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
  JsonNode skus = e["product_ids_with_sku"];
  c.product_ids_with_sku.reserve(skus.Size());
  for (const JsonNode& s : skus.Elements()) c.product_ids_with_sku.push_back(s.GetString("sku"));
  return true;
}

// The "configurations" array of a list answer; an invalid node when the answer is not JSON
// or has none.
struct ListAnswer {
  std::unique_ptr<engine::JsonDocument> doc;
  JsonNode configurations() const { return doc ? doc->root()["configurations"] : JsonNode(); }
};

ListAnswer ParseListAnswer(std::string_view response) {
  return {engine::JsonDocument::Parse(response)};
}

std::mt19937& StaffPickRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

void ServerAPI::ProcessCustomProductListData(BuildList& listToPopulate,
                                             std::string_view successResponse,
                                             const std::function<void()>& callback) {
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
    if (auto product = GetProduct(c->bc_id))
      c->archived = c->archived || product->archived || product->inventory_level <= 0;
    if (ReadBuildParts(e, *c)) list_configs_library.push_back(std::move(c));
  }
}

void ServerAPI::Make6StaffPicks() {
  std::vector<int> ids;
  for (auto& c : list_configs_library)
    if (!c->archived) ids.push_back(c->id);
  while (ids.size() > 6) {
    std::uniform_int_distribution<size_t> position(0, ids.size() - 1);
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(position(StaffPickRandom())));
  }
  for (auto& c : list_configs_library)
    if (std::find(ids.begin(), ids.end(), c->id) != ids.end()) c->staff_pick = true;
}

bool ServerAPI::CheckIfSavedConfigurationExists(const std::string& saveName) const {
  return std::any_of(list_configs_own.begin(), list_configs_own.end(),
                     [&](const auto& c) { return c->name == saveName; });
}

int ServerAPI::GetSavedConfigurationId(const std::string& saveName) const {
  for (auto& c : list_configs_own)
    if (c->name == saveName) return c->id;
  return -1;
}

}  // namespace scooter
