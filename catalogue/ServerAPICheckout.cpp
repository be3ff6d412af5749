// ServerAPI: the web shop's cart address and the build-picture address.
#include "assembly/ProductsManager.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/device/Analytics.h"
#include "engine/device/UrlOpener.h"
#include "engine/json/JsonBuilder.h"
#include "engine/text/Base64.h"
#include "engine/text/TextEncoding.h"

namespace scooter {

using engine::JsonBuilder;
using engine::Log;

namespace {

const char* const kCartPath = "/configurator-cart/?data=";

JsonBuilder CartEntry(int id, const std::string& sku) {
  return JsonBuilder::Object().Set("id", JsonBuilder::Number(id)).Set("sku", sku);
}

JsonBuilder CartEntry(const Product& p) {
  return CartEntry(p.id, p.selOptionValue ? p.selOptionValue->sku : std::string("null"));
}

// Logs the list, builds the cart address from it and opens it; gives the address.
std::string OpenCart(const JsonBuilder& parts) {
  const std::string json = JsonBuilder::Object().Set("parts", parts).ToStructuredText();
  Log::Info(ServerAPI::siteTestUrl + kCartPath + json);
  std::string url = ServerAPI::siteTestUrl + kCartPath +
                    engine::Base64::Encode(engine::TextEncoding::ToAscii(json));
  Log::Info(url);
  return url;
}

}  // namespace

void ServerAPI::CheckoutWithComplete(bool includeComplete) {
  ProductsManager* selection = ProductsManager::Instance();
  JsonBuilder parts = JsonBuilder::Array();
  if (selection) {
    if (includeComplete && selection->completeScooter)
      parts.Add(CartEntry(selection->completeScooter->bc_id, "null"));
    for (auto& p : selection->selectedProducts)
      if (!selection->IsPartOfComplete(p->id)) parts.Add(CartEntry(*p));
  }
  std::string url = OpenCart(parts);
  engine::Analytics::LogEvent(engine::Analytics::EVENT_BEGIN_CHECKOUT);
  engine::UrlOpener::Open(url);
}

void ServerAPI::Checkout() {
  JsonBuilder parts = JsonBuilder::Array();
  if (ProductsManager* selection = ProductsManager::Instance())
    for (auto& p : selection->selectedProducts) parts.Add(CartEntry(*p));
  engine::UrlOpener::Open(OpenCart(parts));
}

std::string ServerAPI::GetConfigurationImageUrl(const Configuration& config) const {
  // Written without any spaces, unlike the protocol's writers: ids as numbers, the sku
  // "null" as the JSON literal.
  std::string json = "{\"parts\":[";
  for (size_t i = 0; i < config.product_ids.size(); ++i) {
    if (i) json += ',';
    json += "{\"id\":" + std::to_string(config.product_ids[i]) + ",\"sku\":";
    const std::string sku =
        i < config.product_ids_with_sku.size() ? config.product_ids_with_sku[i] : "null";
    if (sku == "null")
      json += "null";
    else
      engine::AppendProtocolString(json, sku);
    json += '}';
  }
  json += "],\"angle\":0}";
  // std::string holds UTF-8 already: the bytes are the UTF-8 encoding.
  return serverUrl + "/image.php?data=" + engine::Base64::Encode(json);
}

}  // namespace scooter
