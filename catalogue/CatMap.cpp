/*
 * Derives both lookup maps from the category table at start-up and answers id, part type and word
 * queries from them. Words are read from the table itself.
 */
#include "catalogue/CatMap.h"

#include "catalogue/PartCategories.h"
#include "engine/core/Log.h"

namespace scooter {

namespace {

std::map<CategoryEnum, int> CategoriesToIds() {
  std::map<CategoryEnum, int> out;
  // A row without a part type, such as compression, is skipped; emplace would keep the first row
  // if a part type came twice.
  for (const PartCategory& row : PartCategories::All())
    if (row.part) out.emplace(*row.part, row.id);
  return out;
}

std::map<int, CategoryEnum> IdsToCategories() {
  std::map<int, CategoryEnum> out;
  for (const PartCategory& row : PartCategories::All())
    if (row.part) out.emplace(row.id, *row.part);
  return out;
}

}  // namespace

// Static initialisation can read the table because kRows is constexpr. Static initialisers in
// other source files can't count on these maps being filled yet.
const std::map<CategoryEnum, int> CatMap::CATEGORIES_TO_ID_MAP = CategoriesToIds();
const std::map<int, CategoryEnum> CatMap::ID_TO_CATEGORIES_MAP = IdsToCategories();

std::optional<CategoryEnum> CatMap::CategoryOf(int catID) {
  auto it = ID_TO_CATEGORIES_MAP.find(catID);
  if (it == ID_TO_CATEGORIES_MAP.end()) return std::nullopt;
  return it->second;
}

std::string CatMap::ToString(CategoryEnum category) {
  const PartCategory* row = PartCategories::ByPart(category);
  return row ? row->word : "";
}

std::string CatMap::ToString(int catID) {
  auto category = CategoryOf(catID);
  if (!category) {
    engine::Log::Error("CatMap: category " + std::to_string(catID) + " has no part type");
    return "";
  }
  return ToString(*category);
}

}  // namespace scooter
