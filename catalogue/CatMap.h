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
  static inline const std::map<CategoryEnum, int> CATEGORIES_TO_ID_MAP = {
      {CategoryEnum::DECK, 22},    {CategoryEnum::BAR, 43},      {CategoryEnum::CLAMP, 45},
      {CategoryEnum::HEADSET, 47}, {CategoryEnum::FORK, 23},     {CategoryEnum::GRIPS, 48},
      {CategoryEnum::WHEELS, 42},  {CategoryEnum::GRIPTAPE, 49}, {CategoryEnum::SCOOTER, 19},
  };
  static inline const std::map<int, CategoryEnum> ID_TO_CATEGORIES_MAP = {
      {22, CategoryEnum::DECK},    {43, CategoryEnum::BAR},      {45, CategoryEnum::CLAMP},
      {47, CategoryEnum::HEADSET}, {23, CategoryEnum::FORK},     {48, CategoryEnum::GRIPS},
      {42, CategoryEnum::WHEELS},  {49, CategoryEnum::GRIPTAPE}, {19, CategoryEnum::SCOOTER},
  };

  static bool HasId(int catID) { return ID_TO_CATEGORIES_MAP.count(catID) > 0; }
  static std::optional<CategoryEnum> CategoryOf(int catID);
  static int IdOf(CategoryEnum category) { return CATEGORIES_TO_ID_MAP.at(category); }

  // The part-type word of a mapped category ("deck", "bar", ...). An unmapped id has no
  // word: it logs an error and gives empty text, so callers test HasId first.
  static std::string ToString(int catID);
  static std::string ToString(CategoryEnum category);
};

}  // namespace scooter
