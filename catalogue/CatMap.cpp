#include "catalogue/CatMap.h"

#include "engine/core/Log.h"

namespace scooter {

std::optional<CategoryEnum> CatMap::CategoryOf(int catID) {
  auto it = ID_TO_CATEGORIES_MAP.find(catID);
  if (it == ID_TO_CATEGORIES_MAP.end()) return std::nullopt;
  return it->second;
}

std::string CatMap::ToString(CategoryEnum category) {
  switch (category) {
    case CategoryEnum::DECK:
      return "deck";
    case CategoryEnum::FORK:
      return "fork";
    case CategoryEnum::BAR:
      return "bar";
    case CategoryEnum::CLAMP:
      return "clamp";
    case CategoryEnum::HEADSET:
      return "headset";
    case CategoryEnum::GRIPS:
      return "grips";
    case CategoryEnum::WHEELS:
      return "wheels";
    case CategoryEnum::GRIPTAPE:
      return "griptape";
    case CategoryEnum::SCOOTER:
      return "scooter";
  }
  return "";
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
