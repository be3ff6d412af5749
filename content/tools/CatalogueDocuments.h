#pragma once

#include <string>

#include "content/tools/SourceCatalogue.h"

namespace scooter::content {

// Writes the catalogue documents the configurator reads ("json/products_new",
// "json/categories_new", "json/brands_new") and the complete scooters' parts list
// ("json/completes_3") from a loaded source catalogue. Prices are written in AUD and converted
// to the other five currencies of the shop; the same source always gives the same bytes.
class CatalogueDocuments {
 public:
  explicit CatalogueDocuments(const SourceCatalogue& catalogue) : catalogue_(catalogue) {}

  std::string Products() const;
  std::string Categories() const;
  std::string Brands() const;
  std::string Completes() const;

  // The amount in cents of an AUD price in `currency`, rounded to a whole unit and ending in
  // .95 as shop prices do (never below 0.95).
  static int ConvertCents(int audCents, const std::string& currency);
  // The bracketed list form of colour fields: [ "Black", "Blue" ].
  static std::string ColourText(const std::vector<std::string>& colours);

 private:
  const SourceCatalogue& catalogue_;
};

}  // namespace scooter::content
