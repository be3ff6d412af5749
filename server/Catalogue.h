#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/BuildPart.h"

namespace scooter::server {

// The retailer's catalogue as the server needs it: products with their compatibility class,
// variants and per-currency prices, categories, and the complete scooters with their parts.
// Read once at start from the same documents the configurator packages; read-only afterwards,
// so any number of request threads may share it.
class Catalogue {
 public:
  static constexpr int COMPLETE_SCOOTER_CAT_ID = 19;

  struct Price {
    double amount = 0;
    std::string currency_code;
    std::string currency_token;
  };
  struct Variant {
    int id = 0;
    std::string name;
    std::string sku;
    int inventory_level = 0;
    std::vector<Price> prices;  // "price" and "prices" of the value, one entry per currency
  };
  struct Product {
    int id = 0;
    std::string name;
    int category = 0;
    std::string sku;
    int inventory_level = 0;
    bool archived = false;
    std::string comp_alg;  // lower-cased "Compatibility Algorithm"
    std::string brand_name;
    std::string assetBundle;
    std::vector<Variant> variants;  // every option value, in catalogue order
  };
  struct Category {
    int id = 0;
    std::string name;
    int order = 0;
  };
  // A complete scooter of the library: its product and the parts it is made of.
  struct CompleteScooter {
    int bcid = 0;
    std::string name;
    std::vector<BuildPart> parts;
  };
  struct BuildPrice {
    Price price;                // in the requested currency
    std::vector<Price> prices;  // every currency the parts are priced in
  };

  // Reads "products_new.json", "categories_new.json", "brands_new.json" and, when present,
  // "completes_3.json" from `dir`. Nothing when a required document is missing or unreadable;
  // `error` says which.
  static std::unique_ptr<Catalogue> Load(const std::string& dir, std::string* error);
  // The same from texts; `completes` may be empty.
  static std::unique_ptr<Catalogue> FromDocuments(const std::string& products,
                                                  const std::string& categories,
                                                  const std::string& brands,
                                                  const std::string& completes, std::string* error);

  const std::vector<Product>& Products() const { return products_; }
  const std::vector<Category>& Categories() const { return categories_; }
  const std::vector<CompleteScooter>& Completes() const { return completes_; }
  const Product* Find(int id) const;
  const Category* FindCategory(int id) const;
  // The categories a build takes one product of: all but the complete scooters'.
  size_t PartCategoryCount() const;
  std::string BrandName(int id) const;

  // The variant of `product` with this sku; nothing for "null", empty or an unknown sku.
  static const Variant* FindVariant(const Product& product, const std::string& sku);
  // The part's price in `currency`: its chosen variant's price, or for no chosen variant the
  // first variant priced in that currency. Nothing when the part has no such price.
  std::optional<Price> PartPrice(const BuildPart& part, const std::string& currency) const;
  // The sum of the parts' prices, in `currency` and in every currency they are priced in.
  BuildPrice PriceOf(const std::vector<BuildPart>& parts, const std::string& currency) const;

 private:
  std::vector<Product> products_;
  std::vector<Category> categories_;
  std::vector<std::pair<int, std::string>> brands_;
  std::vector<CompleteScooter> completes_;
  std::unordered_map<int, size_t> byId_;
};

}  // namespace scooter::server
