// A build record made from the selection prices it through ProductsManager, so this
// constructor is built with the controllers while the record itself stays below them.
#include "assembly/ProductsManager.h"
#include "catalogue/Configuration.h"

namespace scooter {

Configuration::Configuration(const std::vector<std::shared_ptr<Product>>& products) {
  if (products.empty()) return;
  id = 0;
  name = "autosave";
  for (auto& p : products) {
    product_ids.push_back(p ? p->id : 0);
    product_ids_with_sku.push_back(p && p->selOptionValue ? p->selOptionValue->sku : "null");
  }
  ProductPrice total;
  if (auto* manager = ProductsManager::Instance())
    total.amount = manager->GetConfigurationPrice(product_ids);
  if (products.front() && products.front()->price) {
    total.currency_code = products.front()->price->currency_code;
    total.currency_token = products.front()->price->currency_token;
  }
  price = total;
}

}  // namespace scooter
