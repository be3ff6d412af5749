// ServerAPI: the configurator server's compatibility verdicts.
#include <unordered_map>

#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::JsonBuilder;
using engine::Log;

std::string ServerAPI::CompatibilityRequestBody(
    const std::vector<std::shared_ptr<Product>>& products, int categoryId) {
  JsonBuilder list = JsonBuilder::Array();
  for (auto& p : products)
    list.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(p->id)).Set("sku", p->sku));
  JsonBuilder parameters = JsonBuilder::Object()
                               .Set("currency_code", UserCurrencyCode())
                               .Set("products", std::move(list))
                               .Set("version", "2");
  if (categoryId > 0) parameters.Set("category", JsonBuilder::Number(categoryId));
  return CommandEnvelope("get_products", std::move(parameters)).ToStructuredText();
}

engine::TaskHandle ServerAPI::RequestCompabilityUpdate(
    std::vector<std::shared_ptr<Product>> products, int categoryId) {
  Log::Info("Compatibility Update started");
  auto refreshCards = [categoryId] {
    if (auto* ui = UIManager::Instance()) ui->UpdateCategoryCompality(categoryId);
  };
  return StartTask(CallPostCommand(
      CompatibilityRequestBody(products, categoryId),
      [this, refreshCards](const std::string& answer) {
        UpdateProductsCompability(answer);
        refreshCards();
      },
      [refreshCards](const std::string& error) {
        Log::Warning("Compatibility Update failed: " + error);
        refreshCards();
      },
      false));
}

void ServerAPI::UpdateProductsCompability(std::string_view prJsonString) {
  auto doc = engine::JsonDocument::Parse(prJsonString);
  engine::JsonNode answer = doc ? doc->root() : engine::JsonNode();
  if (!answer.Has("products")) {
    MakeNewLoadingAttempt("products");
    return;
  }
  // One index for the whole answer: a lookup per element would make a large answer
  // quadratic. The first product of an id wins, as in GetProduct.
  std::unordered_map<int, Product*> byId;
  byId.reserve(allProducts.size());
  for (auto& p : allProducts) byId.emplace(p->id, p.get());
  // Elements() walks the array once; At(i) would walk it from the start every time.
  for (const engine::JsonNode& element : answer["products"].Elements()) {
    const int id = element.GetInt("id");
    auto it = byId.find(id);
    if (it == byId.end()) {
      Log::Info("UpdateProductsCompability: no product " + std::to_string(id));
      continue;
    }
    it->second->is_compatible = element.GetBool("is_compatible");
  }
}

}  // namespace scooter
