/*
 * Turns the catalogue into the JSON texts for products, categories, brands and completes. Each
 * method walks the catalogue, builds an array and wraps it in an object under one key. The keys
 * keep the order in which they are set, because the JSON type is the ordered one. Products also
 * derives ids for options and their values and prices each value in every currency of the table,
 * while Completes looks up each part by id.
 */
#include "content/tools/CatalogueDocuments.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace scooter::content {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kWheelsCategory = 42;
constexpr int kCompleteCategory = 19;

struct Currency {
  const char* code;
  const char* token;
  // Units of this currency for one Australian dollar. The value 1.0 marks the base currency, whose
  // prices are passed on unrounded.
  double perAud;
};

// The shop's conversion table, fixed so prices only change when the source does.
const Currency kCurrencies[] = {{"AUD", "$", 1.0},  {"USD", "$", 0.66}, {"EUR", "€", 0.61},
                                {"GBP", "£", 0.52}, {"NZD", "$", 1.09}, {"CAD", "$", 0.90}};

Json Price(int audCents, const Currency& c) {
  Json p;
  p["amount"] = CatalogueDocuments::ConvertCents(audCents, c.code) / 100.0;
  p["currency_token"] = c.token;
  p["currency_code"] = c.code;
  return p;
}

std::string Text(const Json& j) { return j.dump(2) + "\n"; }

}  // namespace

// Converts to whole units and takes off 5 cents: 19995 in AUD is 131.967 USD, rounded to 132, so
// 13195. Tiny amounts are raised to one unit, giving 95, so a converted price is never negative.
// An unknown currency gives 0.
int CatalogueDocuments::ConvertCents(int audCents, const std::string& currency) {
  for (const Currency& c : kCurrencies) {
    if (currency != c.code) continue;
    if (c.perAud == 1.0) return audCents;
    long units = std::lround(audCents * c.perAud / 100.0);
    return static_cast<int>(std::max(1L, units) * 100 - 5);
  }
  return 0;
}

// The list is written as text, to be stored as a string field and not as a JSON array: Red and
// Blue become [ "Red", "Blue" ]. No colours give an empty string.
std::string CatalogueDocuments::ColourText(const std::vector<std::string>& colours) {
  if (colours.empty()) return "";
  std::string s = "[ ";
  for (size_t i = 0; i < colours.size(); ++i) {
    if (i) s += ", ";
    s += "\"" + colours[i] + "\"";
  }
  return s + " ]";
}

std::string CatalogueDocuments::Products() const {
  Json list = Json::array();
  for (const auto& p : catalogue_.products) {
    Json j;
    j["id"] = p.id;
    j["name"] = p.name;
    j["sku"] = p.sku;
    j["category"] = p.category;
    const auto* brand = catalogue_.FindBrand(p.brand);
    // A brand missing from the catalogue's list keeps its name and gets id 0.
    j["brand"] = {{"id", brand ? brand->id : 0}, {"name", p.brand}};
    j["weight"] = p.weightGrams.value_or(0) / 1000.0;
    j["inventory_level"] = p.Stock();
    j["is_compatible"] = true;
    j["archived"] = p.archived;
    j["description"] = p.description;

    Json fields = Json::object();
    // A product's colours default to the names of its colour option's values.
    auto colours = p.colours;
    auto coreColours = p.coreColours;
    for (const auto& o : p.options) {
      std::vector<std::string> names;
      for (const auto& v : o.values) names.push_back(v.name);
      if (o.name == "Colour" && colours.empty()) colours = names;
      if (o.name == "Core Colour" && coreColours.empty()) coreColours = names;
    }
    if (!colours.empty()) fields["Colour"] = ColourText(colours);
    // Wheels get this field even when no core colours are known, then as an empty string; "Colour"
    // is left out when empty.
    if (p.category == kWheelsCategory) fields["Core Colour"] = ColourText(coreColours);
    fields["Compatibility Algorithm"] = p.compatibilityClass;
    // Written last, so a product's own field replaces a derived one of the same name.
    for (const auto& [k, v] : p.fields) fields[k] = v;
    j["fields"] = fields;

    Json options = Json::array();
    for (size_t oi = 0; oi < p.options.size(); ++oi) {
      const auto& o = p.options[oi];
      Json oj;
      oj["id"] = p.id * 10 + static_cast<int>(oi) + 1;
      oj["name"] = o.name;
      Json values = Json::array();
      for (size_t vi = 0; vi < o.values.size(); ++vi) {
        const auto& v = o.values[vi];
        Json vj;
        // Each option has a block of 20 ids: for product 1234 the third value of the second option
        // is 123400 + 20 + 2 + 1 = 123423. Ids stay distinct with up to five options of up to 20
        // values each.
        vj["id"] = p.id * 100 + static_cast<int>(oi * 20 + vi) + 1;
        vj["name"] = v.name;
        vj["sku"] = v.sku;
        vj["inventory_level"] = v.stock;
        // A value's own price goes before the product's. With neither, both price keys are left
        // out.
        if (auto cents = v.priceCents ? v.priceCents : p.priceCents) {
          vj["price"] = Price(*cents, kCurrencies[0]);
          Json prices = Json::array();
          for (const Currency& c : kCurrencies) prices.push_back(Price(*cents, c));
          vj["prices"] = prices;
        }
        values.push_back(vj);
      }
      oj["values"] = values;
      options.push_back(oj);
    }
    j["options"] = options;
    // The key is absent for a product without a model, which readers can test for.
    if (p.model) j["model"] = *p.model;
    list.push_back(j);
  }
  Json doc;
  doc["products"] = list;
  return Text(doc);
}

std::string CatalogueDocuments::Categories() const {
  Json list = Json::array();
  for (const auto& c : catalogue_.categories) {
    list.push_back({{"id", c.id},
                    {"parent_id", c.parentId},
                    {"name", c.name},
                    {"type", c.type},
                    {"order", c.order}});
  }
  Json doc;
  doc["categories"] = list;
  return Text(doc);
}

std::string CatalogueDocuments::Brands() const {
  Json list = Json::array();
  for (const auto& b : catalogue_.brands) list.push_back({{"id", b.id}, {"name", b.name}});
  Json doc;
  doc["brands"] = list;
  return Text(doc);
}

std::string CatalogueDocuments::Completes() const {
  Json list = Json::array();
  for (const auto& p : catalogue_.products) {
    if (p.category != kCompleteCategory) continue;
    Json j;
    j["name"] = p.name;
    j["sku"] = p.sku;
    j["bcid"] = p.id;
    j["archived"] = p.archived;
    Json parts = Json::array();
    for (const auto& part : p.parts) {
      const auto* q = catalogue_.FindProduct(part.id);
      // A "fake" model counts as not modelled, though its name still goes into model_path. A part
      // not found in the catalogue is still listed, with empty texts.
      bool modelled = q && q->model && *q->model != "fake";
      parts.push_back({{"existing", part.id < 100000},
                       {"name", q ? q->name : ""},
                       {"color", ""},
                       {"sku", part.sku.empty() ? "null" : part.sku},
                       {"modelled", modelled},
                       {"algorithm", q ? q->compatibilityClass : ""},
                       {"comment", ""},
                       {"bcid", std::to_string(part.id)},
                       {"model_path", q && q->model ? *q->model : ""}});
    }
    j["parts"] = parts;
    list.push_back(j);
  }
  Json doc;
  doc["completes"] = list;
  return Text(doc);
}

}  // namespace scooter::content
