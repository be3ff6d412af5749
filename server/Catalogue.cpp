/*
 * Loads the shop's product, category, brand and complete-scooter documents into memory and answers
 * lookups and price questions from them. Load reads the files and hands their text to
 * FromDocuments, which parses products first, indexes them by id and only then checks the complete
 * scooters against that index. A failure on the way gives a null catalogue and a message, so
 * callers don't see a half-filled one. Pricing starts from Find and FindVariant: PartPrice settles
 * one part in one currency, and PriceOf adds parts up per currency.
 */
#include "server/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace scooter::server {

namespace {

using engine::JsonDocument;
using engine::JsonNode;

// Rounds to whole cents, halves away from zero, which clears the small errors that adding doubles
// leaves: 808.9499999 becomes 808.95.
double RoundCents(double v) { return std::round(v * 100.0) / 100.0; }

// Keeps at most one price per currency. Entries that aren't objects or have no currency code are
// skipped without an error.
void AddPrice(std::vector<Catalogue::Price>& prices, const JsonNode& p) {
  if (!p.IsObject()) return;
  Catalogue::Price price{p.GetDouble("amount"), p.GetString("currency_code"),
                         p.GetString("currency_token")};
  if (price.currency_code.empty()) return;
  for (auto& known : prices)
    if (known.currency_code == price.currency_code) return;  // the first entry counts
  prices.push_back(std::move(price));
}

// Appends to out and fails only when "products" isn't an array.
bool ReadProducts(const JsonNode& root, std::vector<Catalogue::Product>& out) {
  JsonNode list = root["products"];
  if (!list.IsArray()) return false;
  for (const JsonNode& p : list.Elements()) {
    Catalogue::Product product;
    product.id = p.GetInt("id");
    product.name = p.GetString("name");
    product.category = p.GetInt("category");
    product.sku = p.GetString("sku");
    product.inventory_level = p.GetInt("inventory_level");
    product.archived = p.GetBool("archived");
    // Lowercased once here, so later comparisons needn't care about the case used in the document.
    product.comp_alg = engine::Strings::Lower(p["fields"].GetString("Compatibility Algorithm"));
    product.brand_name = p["brand"].GetString("name");
    product.assetBundle = p.GetString("model");
    // The values of all options go into one flat variant list in document order. PartPrice depends
    // on that order when no variant is chosen.
    for (const JsonNode& option : p["options"].Elements()) {
      for (const JsonNode& v : option["values"].Elements()) {
        Catalogue::Variant variant;
        variant.id = v.GetInt("id");
        variant.name = v.GetString("name");
        variant.sku = v.GetString("sku");
        variant.inventory_level = v.GetInt("inventory_level");
        // The single price goes in before the list, so it wins for its currency: with 209.95 AUD
        // here and 199.00 AUD in "prices", 209.95 stays.
        AddPrice(variant.prices, v["price"]);
        for (const JsonNode& entry : v["prices"].Elements()) AddPrice(variant.prices, entry);
        product.variants.push_back(std::move(variant));
      }
    }
    out.push_back(std::move(product));
  }
  return true;
}

// The complete-scooter parser appends each save to its file, so the file may hold several
// objects one after the other; the last one is the newest.
std::unique_ptr<JsonDocument> ParseCompletes(const std::string& text) {
  // The usual file with one object ends here. The search below is needed only when the text
  // doesn't parse as a whole.
  if (auto doc = JsonDocument::Parse(text)) return doc;
  // Looks for these exact characters, so a space after the brace would hide an object. In
  // {"completes":[1]}{"completes":[2]} the last match is at 17, and parsing from there gives the
  // second list. A match at 0 means the only object has already failed.
  size_t last = text.rfind("{\"completes\"");
  if (last == std::string::npos || last == 0) return nullptr;
  return JsonDocument::Parse(std::string_view(text).substr(last));
}

}  // namespace

// Products, categories and brands are required. The complete scooters are optional: a missing file
// only logs a warning, but one that exists and can't be read fails the load.
std::unique_ptr<Catalogue> Catalogue::Load(const std::string& dir, std::string* error) {
  auto read = [&](const char* name, std::string& into) {
    auto bytes = engine::Files::ReadAllBytes(engine::Files::Combine(dir, name));
    if (!bytes) {
      if (error) *error = std::string("cannot read ") + engine::Files::Combine(dir, name);
      return false;
    }
    into = std::move(*bytes);
    return true;
  };
  std::string products, categories, brands, completes;
  // Stops at the first file that can't be read, so the error names that one.
  if (!read("products_new.json", products) || !read("categories_new.json", categories) ||
      !read("brands_new.json", brands))
    return nullptr;
  std::string completesPath = engine::Files::Combine(dir, "completes_3.json");
  if (engine::Files::Exists(completesPath)) {
    if (!read("completes_3.json", completes)) return nullptr;
  } else {
    engine::Log::Warning("Catalogue: no " + completesPath + "; the library list stays empty");
  }
  // If the optional file was missing, completes is still empty here, and FromDocuments takes that
  // as no library.
  return FromDocuments(products, categories, brands, completes, error);
}

std::unique_ptr<Catalogue> Catalogue::FromDocuments(const std::string& products,
                                                    const std::string& categories,
                                                    const std::string& brands,
                                                    const std::string& completes,
                                                    std::string* error) {
  // Gives null for the caller to return, and the partly filled catalogue is freed with its
  // unique_ptr. The error pointer may be null.
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return nullptr;
  };
  std::unique_ptr<Catalogue> c(new Catalogue());

  auto productsDoc = JsonDocument::Parse(products);
  if (!productsDoc || !ReadProducts(productsDoc->root(), c->products_))
    return fail("the products document is not readable or has no \"products\"");

  auto categoriesDoc = JsonDocument::Parse(categories);
  if (!categoriesDoc || !categoriesDoc->root()["categories"].IsArray())
    return fail("the categories document is not readable or has no \"categories\"");
  for (const JsonNode& n : categoriesDoc->root()["categories"].Elements())
    c->categories_.push_back({n.GetInt("id"), n.GetString("name"), n.GetInt("order")});

  auto brandsDoc = JsonDocument::Parse(brands);
  if (!brandsDoc || !brandsDoc->root()["brands"].IsArray())
    return fail("the brands document is not readable or has no \"brands\"");
  for (const JsonNode& n : brandsDoc->root()["brands"].Elements())
    c->brands_.emplace_back(n.GetInt("id"), n.GetString("name"));

  // Stores positions in products_, so the list must be complete and keep its order from here on.
  // This has to come before the complete scooters, which are checked through Find.
  for (size_t i = 0; i < c->products_.size(); ++i) c->byId_.emplace(c->products_[i].id, i);

  if (!completes.empty()) {
    auto doc = ParseCompletes(completes);
    if (!doc || !doc->root()["completes"].IsArray())
      return fail("the complete scooters document is not readable or has no \"completes\"");
    for (const JsonNode& n : doc->root()["completes"].Elements()) {
      CompleteScooter scooter;
      scooter.bcid = n.GetInt("bcid");
      scooter.name = n.GetString("name");
      for (const JsonNode& part : n["parts"].Elements()) {
        int id = part.GetInt("bcid");  // "null" reads 0: a part the catalogue doesn't sell
        if (id <= 0) continue;
        std::string sku = part.GetString("sku");
        // An empty SKU is stored as "null", so parts without a chosen variant look the same here
        // as in cart data.
        scooter.parts.push_back({id, sku.empty() ? "null" : sku});
      }
      const Product* product = c->Find(scooter.bcid);
      // A scooter is kept only if its id belongs to a product in the complete-scooter category.
      // One bad entry is logged and skipped and doesn't fail the load.
      if (!product || product->category != COMPLETE_SCOOTER_CAT_ID) {
        engine::Log::Warning("Catalogue: complete scooter " + std::to_string(scooter.bcid) +
                             " is not a complete-scooter product; left out of the library");
        continue;
      }
      // The scooter's own name comes first, and the product's name fills in when it is empty.
      if (scooter.name.empty()) scooter.name = product->name;
      c->completes_.push_back(std::move(scooter));
    }
  }
  engine::Log::Info("Catalogue: " + std::to_string(c->products_.size()) + " products, " +
                    std::to_string(c->categories_.size()) + " categories, " +
                    std::to_string(c->completes_.size()) + " complete scooters");
  return c;
}

// The pointer leads into the catalogue's own list, so it must not outlive the catalogue. Archived
// products are found too; callers that don't want them check the flag, as the sale page does.
const Catalogue::Product* Catalogue::Find(int id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : &products_[it->second];
}

size_t Catalogue::PartCategoryCount() const {
  size_t n = 0;
  // The comparison adds 1 or 0, which leaves out the complete-scooter category.
  for (const Category& c : categories_) n += c.id != COMPLETE_SCOOTER_CAT_ID;
  return n;
}

const Catalogue::Category* Catalogue::FindCategory(int id) const {
  for (auto& c : categories_)
    if (c.id == id) return &c;
  return nullptr;
}

// An unknown id gives an empty string, the same as a brand stored without a name.
std::string Catalogue::BrandName(int id) const {
  for (auto& [bid, name] : brands_)
    if (bid == id) return name;
  return {};
}

// Gives null both for no choice (empty or "null") and for a SKU the product doesn't have. Callers
// that must tell these apart look at the SKU themselves, as the cart page does.
const Catalogue::Variant* Catalogue::FindVariant(const Product& product, const std::string& sku) {
  if (sku.empty() || sku == "null") return nullptr;
  for (auto& v : product.variants)
    if (v.sku == sku) return &v;
  return nullptr;
}

// Gives no price for an unknown product or when nothing suitable is priced in the currency.
std::optional<Catalogue::Price> Catalogue::PartPrice(const BuildPart& part,
                                                     const std::string& currency) const {
  const Product* product = Find(part.id);
  if (!product) return std::nullopt;
  auto priceIn = [&](const Variant& v) -> std::optional<Price> {
    for (auto& p : v.prices)
      if (p.currency_code == currency) return p;
    return std::nullopt;
  };
  // A chosen variant settles the answer, even when it has no price in this currency. A red deck
  // priced only in AUD gives nothing for USD, although a blue one may have a USD price.
  if (const Variant* chosen = FindVariant(*product, part.sku)) return priceIn(*chosen);
  // Without a matching variant, the first one in document order with a price in the currency
  // counts, which need not be the cheapest.
  for (auto& v : product->variants)
    if (auto p = priceIn(v)) return p;
  return std::nullopt;
}

Catalogue::BuildPrice Catalogue::PriceOf(const std::vector<BuildPart>& parts,
                                         const std::string& currency) const {
  BuildPrice out;
  // Collects the currencies of all variants of the known parts, chosen or not, in the order they
  // first appear. That order becomes the order of out.prices.
  std::vector<std::string> currencies;
  for (auto& part : parts) {
    const Product* product = Find(part.id);
    if (!product) continue;
    for (auto& v : product->variants)
      for (auto& p : v.prices)
        if (std::find(currencies.begin(), currencies.end(), p.currency_code) == currencies.end())
          currencies.push_back(p.currency_code);
  }
  auto sum = [&](const std::string& code) {
    Price total{0, code, ""};
    for (auto& part : parts) {
      // Parts without a price in this currency add nothing, so totals in different currencies may
      // cover different parts.
      if (auto p = PartPrice(part, code)) {
        total.amount += p->amount;
        if (total.currency_token.empty()) total.currency_token = p->currency_token;
      }
    }
    // Rounded once after adding, so the single amounts go in unrounded.
    total.amount = RoundCents(total.amount);
    return total;
  };
  // The requested currency gets a total even if no part is priced in it: the amount is then 0 and
  // the token empty. The list below may therefore lack that currency.
  out.price = sum(currency);
  for (auto& code : currencies) out.prices.push_back(sum(code));
  return out;
}

}  // namespace scooter::server
