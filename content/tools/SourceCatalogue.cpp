/*
 * Turns the hand-written text files of a folder into a checked catalogue. Load feeds each file to
 * its parser, which appends rows to the shared vectors and notes mistakes without stopping, then
 * runs Validate over the whole, since references between products, brands and categories can only
 * be resolved once everything is read. Errors gather in one optional list, and a single failure
 * anywhere makes Load return nothing. Prices and weights are held as whole cents and grams, so no
 * floating point is involved.
 */
#include "content/tools/SourceCatalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "content/tools/TableText.h"
#include "engine/core/Strings.h"
#include "engine/device/Files.h"
#include "rules/CompatibilityRules.h"
#include "rules/SkuRules.h"

namespace scooter::content {
namespace {

// Products of this category are assembled from others: Validate demands a parts list here, forbids
// it elsewhere, and lets the weight be missing because it can be added up.
constexpr int kCompleteCategory = 19;

// The whole text must be the number: empty text, trailing characters such as "12a", surrounding
// spaces and values too large for int all give nothing. A leading minus is accepted.
std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// A non-negative decimal with at most `decimals` places as a whole number of its smallest
// unit ("229.95" with 2 -> 22995); nothing when malformed or the whole part exceeds `maxWhole`.
std::optional<int> ParseFixed(const std::string& s, int decimals, int maxWhole) {
  // Without a dot, find returns npos and substr takes the whole text, so "229" is read as 229 with
  // no decimals.
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
  if (whole.empty() || frac.size() > static_cast<size_t>(decimals)) return std::nullopt;
  // The digit check also rejects signs, which ParseInt alone would let through, and a second dot,
  // which would land in the decimals.
  if (!std::all_of(whole.begin(), whole.end(), ::isdigit) ||
      !std::all_of(frac.begin(), frac.end(), ::isdigit)) {
    return std::nullopt;
  }
  while (frac.size() < static_cast<size_t>(decimals)) frac += '0';
  // The decimals are padded to full width first, so "2.05" with 3 places becomes 2 and "050",
  // giving 2 * 1000 + 50 = 2050. Without the padding "2.5" would come out as 2005.
  auto w = ParseInt(whole);
  auto f = ParseInt(frac);
  // The limit keeps the multiplication below within int: the largest price is 1000000 * 100 + 99.
  if (!w || !f || *w > maxWhole) return std::nullopt;
  int scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  return *w * scale + *f;
}

// "229.95" -> 22995 cents.
std::optional<int> ParseCents(const std::string& s) { return ParseFixed(s, 2, 1000000); }

// "2.05" (kilograms) -> 2050 grams.
std::optional<int> ParseGrams(const std::string& s) { return ParseFixed(s, 3, 100); }

// Case does not matter. Other words give nothing, so the caller can tell a mistake from a "no".
std::optional<bool> ParseYesNo(const std::string& s) {
  std::string l = engine::Strings::Lower(s);
  if (l == "yes" || l == "true") return true;
  if (l == "no" || l == "false") return false;
  return std::nullopt;
}

// Collects the mistakes of one file. A null error list is allowed: ok still turns false, so
// callers that want no messages get the right result. It holds the file name by reference and must
// not outlive it.
struct Reporter {
  const std::string& file;
  std::vector<std::string>* errors;
  bool ok = true;
  void operator()(int line, const std::string& text) {
    ok = false;
    if (errors) errors->push_back(file + ":" + std::to_string(line) + ": " + text);
  }
};

}  // namespace

bool SourceCatalogue::Product::HasSellableVariant() const {
  for (const auto& o : options) {
    for (const auto& v : o.values) {
      if (IsSellableVariant(v.sku)) return true;
    }
  }
  return false;
}

// A written stock wins even when it is 0; the variants are summed only when the product has no
// stock line.
int SourceCatalogue::Product::Stock() const {
  if (stock) return *stock;
  int sum = 0;
  for (const auto& o : options) {
    for (const auto& v : o.values) {
      if (IsSellableVariant(v.sku)) sum += v.stock;
    }
  }
  return sum;
}

// Returns the first match across all options, or null. The pointer goes into the option's values,
// so it is good only until they change. Values without a SKU match an empty text, which is why
// Validate tests for that before asking.
const SourceCatalogue::Variant* SourceCatalogue::Product::FindVariant(const std::string& s) const {
  for (const auto& o : options) {
    for (const auto& v : o.values) {
      if (v.sku == s) return &v;
    }
  }
  return nullptr;
}

// Appends to brands and skips bad rows, so one call reports every mistake in the file. Repeated
// ids pass here and are caught by Validate.
bool SourceCatalogue::ParseBrands(const std::string& text, const std::string& file,
                                  std::vector<std::string>* errors) {
  Reporter report{file, errors};
  ForEachRow(text, [&](int line, const std::vector<std::string>& cells) {
    // A wrong number of cells and an unreadable id both end as an empty id, and cells[1] is read
    // only after the count has been confirmed.
    auto id = cells.size() == 2 ? ParseInt(cells[0]) : std::nullopt;
    if (!id || cells[1].empty()) {
      report(line, "expected \"id | name\"");
      return;
    }
    brands.push_back({*id, cells[1]});
  });
  return report.ok;
}

bool SourceCatalogue::ParseCategories(const std::string& text, const std::string& file,
                                      std::vector<std::string>* errors) {
  Reporter report{file, errors};
  ForEachRow(text, [&](int line, const std::vector<std::string>& cells) {
    if (cells.size() != 5) {
      report(line, "expected \"id | parent id | type | order | name\"");
      return;
    }
    // Safe to index only because the cell count was checked above.
    auto id = ParseInt(cells[0]), parent = ParseInt(cells[1]), type = ParseInt(cells[2]),
         order = ParseInt(cells[3]);
    if (!id || !parent || !type || !order || cells[4].empty()) {
      report(line, "expected \"id | parent id | type | order | name\"");
      return;
    }
    categories.push_back({*id, *parent, *type, *order, cells[4]});
  });
  return report.ok;
}

// A line-by-line state machine. The last category applies to the products that follow, the last
// product takes the keys, and the last option takes the indented values. Mistakes are reported and
// reading goes on, so the vectors may hold incomplete entries when this returns false.
bool SourceCatalogue::ParseProducts(const std::string& text, const std::string& file,
                                    std::vector<std::string>* errors) {
  Reporter report{file, errors};
  // Local to the call, so a category does not carry over from one file to the next and each file
  // with products needs its own line.
  std::optional<int> category;
  Product* current = nullptr;
  // Points into the current product's options. Any other key clears it below, so it is never used
  // after products or options have grown and moved their elements.
  Option* option = nullptr;
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines are counted too, so reported numbers match what an editor shows.
    ++line;
    std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    std::string row(engine::Strings::Trim(raw));
    if (row.empty() || row[0] == '#') continue;

    // Indentation is judged on the untrimmed line. It cannot be empty here, because its trimmed
    // form is not.
    bool indented = std::isspace(static_cast<unsigned char>(raw[0]));
    if (indented) {
      // A value of the option above: name | sku | stock [| price]
      if (!option) {
        report(line, "an indented value line must follow an \"option:\" line");
        continue;
      }
      auto cells = Split(row, '|');
      std::optional<int> stock = cells.size() >= 3 ? ParseInt(cells[2]) : std::nullopt;
      if (cells.size() < 3 || cells.size() > 4 || cells[0].empty() || !stock) {
        report(line, "expected \"name | sku | stock [| price]\"");
        continue;
      }
      // The SKU cell may be empty, for a value not sold on its own. The line is kept so that
      // Validate can point at the value itself.
      Variant v{cells[0], cells[1], *stock, std::nullopt, line};
      if (cells.size() == 4) {
        v.priceCents = ParseCents(cells[3]);
        if (!v.priceCents) report(line, "unreadable price \"" + cells[3] + "\"");
      }
      option->values.push_back(std::move(v));
      continue;
    }

    // Splits at the first colon only, so a description may contain more of them.
    size_t colon = row.find(':');
    if (colon == std::string::npos) {
      report(line, "expected \"key: value\"");
      continue;
    }
    std::string key(engine::Strings::Trim(row.substr(0, colon)));
    std::string value(engine::Strings::Trim(row.substr(colon + 1)));
    if (key != "option") option = nullptr;

    if (key == "category") {
      category = ParseInt(value);
      if (!category) report(line, "unreadable category id");
      continue;
    }
    if (key == "product") {
      size_t sp = value.find(' ');
      auto id = ParseInt(value.substr(0, sp));
      if (!id || sp == std::string::npos) {
        report(line, "expected \"product: ID NAME\"");
        // With no current product, the lines belonging to the broken one are reported instead of
        // being added to the product before it.
        current = nullptr;
        continue;
      }
      // The product is still created, with category 0, so its own lines are checked as well rather
      // than all failing as outside a product.
      if (!category) report(line, "a \"category:\" line must come before the products");
      products.push_back({});
      current = &products.back();
      current->id = *id;
      current->name = engine::Strings::Trim(value.substr(sp + 1));
      current->category = category.value_or(0);
      current->file = file;
      current->line = line;
      continue;
    }
    if (!current) {
      report(line, "\"" + key + "\" outside a product");
      continue;
    }
    Product& p = *current;
    // A capital first letter marks an extra field, kept in written order with repeats. "Brand:
    // Alpha" would therefore be stored as such a field and leave the brand unset.
    if (std::isupper(static_cast<unsigned char>(key[0]))) {
      p.fields.emplace_back(key, value);
    } else if (key == "brand") {
      p.brand = value;
    } else if (key == "sku") {
      p.sku = value;
    } else if (key == "weight") {
      p.weightGrams = ParseGrams(value);
      if (!p.weightGrams) report(line, "weight in kilograms expected, such as 1.95");
    } else if (key == "stock") {
      p.stock = ParseInt(value);
      if (!p.stock) report(line, "unreadable stock");
    } else if (key == "class") {
      p.compatibilityClass = value;
    } else if (key == "colours") {
      p.colours = Split(value, ',');
    } else if (key == "core colours") {
      p.coreColours = Split(value, ',');
    } else if (key == "price") {
      p.priceCents = ParseCents(value);
      if (!p.priceCents) report(line, "unreadable price \"" + value + "\"");
    } else if (key == "model") {
      p.model = value;
    } else if (key == "archived") {
      auto b = ParseYesNo(value);
      if (!b) report(line, "\"yes\" or \"no\" expected");
      p.archived = b.value_or(false);
    } else if (key == "description") {
      p.description = value;
    } else if (key == "option") {
      if (value.empty()) report(line, "an option needs a name");
      p.options.push_back({value, {}});
      option = &p.options.back();
    } else if (key == "parts") {
      // "1 AL-DECK1-RAW, 2" gives part 1 with that variant and part 2 with none. The cells must
      // arrive trimmed: a leading space would be found first and leave the id empty.
      for (const std::string& cell : Split(value, ',')) {
        size_t sp = cell.find(' ');
        auto id = ParseInt(cell.substr(0, sp));
        if (!id) {
          report(line, "unreadable part \"" + cell + "\"");
          continue;
        }
        p.parts.push_back({*id, sp == std::string::npos
                                    ? ""
                                    : std::string(engine::Strings::Trim(cell.substr(sp + 1)))});
      }
    } else {
      report(line, "unknown key \"" + key + "\"");
    }
  }
  return report.ok;
}

// Needs all files parsed. The first pass checks each product alone, the second resolves the parts
// of complete scooters and fills in their weights. It collects every problem rather than stopping
// at the first.
bool SourceCatalogue::Validate(std::vector<std::string>* errors) {
  bool ok = true;
  auto report = [&](const Product& p, int line, const std::string& text) {
    ok = false;
    if (errors) errors->push_back(p.file + ":" + std::to_string(line) + ": " + text);
  };
  auto fail = [&](const std::string& text) {
    ok = false;
    if (errors) errors->push_back(text);
  };

  std::set<int> ids;
  for (const auto& b : brands) {
    if (!ids.insert(b.id).second) fail("brands: id " + std::to_string(b.id) + " used twice");
  }
  // Cleared between kinds: a brand, a category and a product may share a number.
  ids.clear();
  for (const auto& c : categories) {
    if (!ids.insert(c.id).second) fail("categories: id " + std::to_string(c.id) + " used twice");
  }

  // Products and sellable variants share one set of SKUs, so a variant may not repeat its own
  // product's SKU either.
  std::map<std::string, int> skus;
  ids.clear();
  for (const Product& p : products) {
    if (!ids.insert(p.id).second) report(p, p.line, "product id used twice");
    if (!FindCategory(p.category)) report(p, p.line, "unknown category");
    if (!FindBrand(p.brand)) report(p, p.line, "unknown brand \"" + p.brand + "\"");
    if (p.sku.empty()) report(p, p.line, "no sku");
    if (!p.sku.empty() && !skus.emplace(p.sku, p.id).second) {
      report(p, p.line, "sku " + p.sku + " used twice");
    }
    if (p.compatibilityClass.empty()) report(p, p.line, "no class");
    if (p.category != kCompleteCategory && !p.weightGrams) report(p, p.line, "no weight");
    if (p.model && p.model->empty()) report(p, p.line, "empty model name");
    for (const auto& o : p.options) {
      if (o.values.empty()) report(p, p.line, "option \"" + o.name + "\" has no values");
      for (const auto& v : o.values) {
        // Values not sold on their own are exempt from the uniqueness and price checks, so several
        // may carry "null".
        if (!IsSellableVariant(v.sku)) continue;
        if (!skus.emplace(v.sku, p.id).second) report(p, v.line, "sku " + v.sku + " used twice");
        if (!v.priceCents && !p.priceCents) {
          report(p, v.line, "a sellable variant needs a price (its own or the product's)");
        }
      }
    }
    if (p.category == kCompleteCategory && p.parts.empty()) {
      report(p, p.line, "a complete scooter lists its parts");
    }
    if (p.category != kCompleteCategory && !p.parts.empty()) {
      report(p, p.line, "only complete scooters list parts");
    }
  }

  // Complete scooters: one existing part per part category, each variant known, all fitting.
  const std::vector<int> partCategories = {22, 23, 42, 43, 45, 47, 48, 49};
  for (Product& p : products) {
    if (p.category != kCompleteCategory) continue;
    std::vector<std::string> classes;
    std::set<int> seen;
    int grams = 0;
    for (const Part& part : p.parts) {
      const Product* q = FindProduct(part.id);
      if (!q) {
        report(p, p.line, "part " + std::to_string(part.id) + " is not in the catalogue");
        continue;
      }
      // A repeated category is reported, but the part still counts towards the fit and weight
      // below.
      if (!seen.insert(q->category).second) {
        report(p, p.line, "two parts of category " + std::to_string(q->category));
      }
      if (!part.sku.empty() && !q->FindVariant(part.sku)) {
        report(p, p.line, "part " + std::to_string(part.id) + " has no variant " + part.sku);
      }
      // Lower case is the form handed to the rules, so a conflict with "Deck 2" is reported as
      // "deck 2".
      classes.push_back(engine::Strings::Lower(q->compatibilityClass));
      grams += q->weightGrams.value_or(0);
    }
    for (int c : partCategories) {
      if (!seen.count(c)) report(p, p.line, "no part of category " + std::to_string(c));
    }
    for (const std::string& c : CompatibilityRules::Conflicts(classes)) {
      report(p, p.line, "part of class \"" + c + "\" does not fit the other parts");
    }
    // A written weight is kept. Otherwise the sum is used, in which parts that were not found
    // count as nothing.
    if (!p.weightGrams) p.weightGrams = grams;
  }
  return ok;
}

// Validate runs even after a failed read or parse, so one run shows as much as possible. An
// unreadable brands.txt therefore also brings an unknown brand message for the products.
std::optional<SourceCatalogue> SourceCatalogue::Load(const std::string& folder,
                                                     std::vector<std::string>* errors) {
  SourceCatalogue c;
  bool ok = true;
  auto read = [&](const std::string& path) -> std::optional<std::string> {
    auto text = engine::Files::ReadAllBytes(path);
    if (!text) {
      ok = false;
      if (errors) errors->push_back(path + ": cannot be read");
    }
    return text;
  };
  if (auto t = read(engine::Files::Combine(folder, "brands.txt"))) {
    ok &= c.ParseBrands(*t, "brands.txt", errors);
  }
  if (auto t = read(engine::Files::Combine(folder, "categories.txt"))) {
    ok &= c.ParseCategories(*t, "categories.txt", errors);
  }
  std::vector<std::string> files;
  std::error_code ec;
  // With an error code a folder that cannot be opened gives an empty loop, which is reported below
  // as having no product files.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.size() > 4 && name.ends_with(".txt") &&
        std::isdigit(static_cast<unsigned char>(name[0]))) {
      files.push_back(name);
    }
  }
  // Directory order is unspecified; sorting fixes the order of products and messages. It compares
  // text, so "10-" comes before "2-", hence names with two digits.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    ok = false;
    if (errors) errors->push_back(folder + ": no product files (NN-name.txt)");
  }
  for (const std::string& f : files) {
    // The &= does not short-circuit, so later files are still parsed after one has failed.
    if (auto t = read(engine::Files::Combine(folder, f))) ok &= c.ParseProducts(*t, f, errors);
  }
  ok &= c.Validate(errors);
  if (!ok) return std::nullopt;
  return c;
}

// Matches the exact spelling including case, as products name their brand by text rather than by
// id.
const SourceCatalogue::Brand* SourceCatalogue::FindBrand(const std::string& name) const {
  for (const auto& b : brands) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

const SourceCatalogue::Category* SourceCatalogue::FindCategory(int id) const {
  for (const auto& c : categories) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Returns the first product with the id, or null. The pointer is invalid once products grows.
const SourceCatalogue::Product* SourceCatalogue::FindProduct(int id) const {
  for (const auto& p : products) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

}  // namespace scooter::content
