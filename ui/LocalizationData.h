#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/LanguageCode.h"
#include "ui/WordVariants.h"

namespace scooter {

// The screen's static texts by word key and language, shared by every localized label. Its
// contents are the packaged "json/localization" resource, read when the table is first used.
class LocalizationData : public engine::Object {
  ENGINE_OBJECT(LocalizationData)
 public:
  static constexpr const char* DATA_ASSET_PATH = "Assets/Resources/json/";
  static constexpr const char* DATA_ASSET_NAME = "localization";

  std::vector<LanguageCode> locales;  // in drop-down order
  std::vector<WordVariants> translations;
  std::map<std::string, std::map<LanguageCode, std::string>> data;

  // Reads the packaged table the first time it is needed (the asset loading).
  void EnsureLoaded();
  // The text of key `k` in language `l`; empty when either is unknown.
  std::string GetText(LanguageCode l, const std::string& k);
  // Rebuilds `data`: for each word and each language of `locales`, the word's first text in
  // that language or an empty one.
  void InitData();
  // Reads the "json/localization" resource into the lists and rebuilds `data`; false (and
  // nothing changed) when it is missing or not a table.
  bool LoadFromJSON();
  // Writes the lists in the exchange format to the data folder's "json/localization.json".
  bool SaveToJSON() const;
  // Gives every word an (empty) text in each language of `locales` it lacks.
  void AddLanguages();

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool loaded_ = false;
};

}  // namespace scooter
