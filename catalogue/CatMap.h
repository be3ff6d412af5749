#pragma once

#include <map>
#include <optional>
#include <string>

#include "catalogue/CategoryEnum.h"

namespace scooter {

// The two-way map between part types and catalogue category ids. Compression (44) and any
// category the app has no part type for are in neither map.
class CatMap {
 public:
  // Both made from the category table (PartCategories): the rows with a part type.
  static const std::map<CategoryEnum, int> CATEGORIES_TO_ID_MAP;
  static const std::map<int, CategoryEnum> ID_TO_CATEGORIES_MAP;

  static bool HasId(int catID) { return ID_TO_CATEGORIES_MAP.count(catID) > 0; }
  static std::optional<CategoryEnum> CategoryOf(int catID);
  static int IdOf(CategoryEnum category) { return CATEGORIES_TO_ID_MAP.at(category); }

  // The part-type word of a mapped category ("deck", "bar", ...). An unmapped id has no
  // word: it logs an error and gives empty text, so callers test HasId first.
  static std::string ToString(int catID);
  static std::string ToString(CategoryEnum category);
};

}  // namespace scooter
