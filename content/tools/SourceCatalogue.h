#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scooter::content {

// The shop's catalogue as a person writes it: brands.txt, categories.txt and one text file
// per category ("01-decks.txt" ...), read in file-name order. See content/README.md for the
// format. Loading checks what a reader of the documents relies on (unique ids and SKUs, known
// brands and categories, prices for sellable variants, complete scooters made of existing,
// fitting parts) and reports every problem with its file and line.
class SourceCatalogue {
 public:
  struct Brand {
    int id = 0;
    std::string name;
  };
  struct Category {
    int id = 0;
    int parentId = 0;
    int type = 0;
    int order = 0;
    std::string name;
  };
  struct Variant {
    std::string name;
    std::string sku;  // "null" or empty: a value that is not sold on its own
    int stock = 0;
    std::optional<int> priceCents;  // AUD; the product's price when absent
    int line = 0;
  };
  struct Option {
    std::string name;
    std::vector<Variant> values;
  };
  struct Part {
    int id = 0;
    std::string sku;  // the chosen variant, empty for none
  };
  struct Product {
    int id = 0;
    std::string name;
    int category = 0;
    std::string brand;
    std::string sku;
    std::optional<int> weightGrams;
    std::optional<int> stock;
    std::string compatibilityClass;
    std::vector<std::string> colours;      // "Colour"
    std::vector<std::string> coreColours;  // "Core Colour" (wheels)
    std::optional<int> priceCents;         // AUD
    std::optional<std::string> model;      // absent: no model entry at all
    bool archived = false;
    std::string description;
    std::vector<std::pair<std::string, std::string>> fields;  // extra fields, as written
    std::vector<Option> options;
    std::vector<Part> parts;  // complete scooters only
    std::string file;
    int line = 0;

    // A value whose SKU is longer than five characters is sold as its own variant.
    bool HasSellableVariant() const;
    // The product's stock: as written, else the sum of its sellable variants' stock.
    int Stock() const;
    const Variant* FindVariant(const std::string& sku) const;
  };

  std::vector<Brand> brands;
  std::vector<Category> categories;
  std::vector<Product> products;

  // Reads the folder; every problem found is appended to `errors` as "file:line: text".
  static std::optional<SourceCatalogue> Load(const std::string& folder,
                                             std::vector<std::string>* errors);

  // Parsers of one file's text, for the loader and the tests.
  bool ParseBrands(const std::string& text, const std::string& file,
                   std::vector<std::string>* errors);
  bool ParseCategories(const std::string& text, const std::string& file,
                       std::vector<std::string>* errors);
  bool ParseProducts(const std::string& text, const std::string& file,
                     std::vector<std::string>* errors);
  // Cross-checks after all files are read; fills in complete scooters' weights.
  bool Validate(std::vector<std::string>* errors);

  const Brand* FindBrand(const std::string& name) const;
  const Category* FindCategory(int id) const;
  const Product* FindProduct(int id) const;
};

}  // namespace scooter::content
