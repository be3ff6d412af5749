/*
 * Keeps the texts as editable lists and answers lookups from a nested map built out of them.
 * GetText loads the packaged table on first use and builds the map if it is empty; loading
 * replaces the lists and rebuilds the map, while saving writes the lists. After changing the lists
 * of a table already in use, call InitData, or lookups keep giving the old texts.
 */
#include "ui/LocalizationData.h"

#include <algorithm>

#include "catalogue/SerializationHelper.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/RecordJson.h"
#include "engine/scenefile/Resources.h"

namespace scooter {

void LocalizationData::Fields(engine::FieldVisitor& v) {
  v("locales", locales);
  v("translations", translations);
}

void LocalizationData::InitData() {
  data.clear();
  for (const WordVariants& word : translations) {
    auto& texts = data[word.wordKey];
    for (LanguageCode l : locales) {
      auto t = std::find_if(word.translations.begin(), word.translations.end(),
                            [l](const Translation& x) { return x.language == l; });
      texts[l] = t != word.translations.end() ? t->translation : std::string();
    }
  }
}

void LocalizationData::EnsureLoaded() {
  // Lists filled in beforehand take the place of the packaged table.
  if (loaded_ || !translations.empty()) return;
  // Set before reading, so a failed load is not tried again at each lookup and the GetText call
  // below does not start a second one.
  loaded_ = true;
  if (LoadFromJSON())
    engine::Log::Info("Localization: \"deals\" in French is \"" +
                      GetText(LanguageCode::French, "deals") + "\"");
}

std::string LocalizationData::GetText(LanguageCode l, const std::string& k) {
  EnsureLoaded();
  // Covers lists that were filled without a call to InitData.
  if (data.empty()) InitData();
  auto word = data.find(k);
  if (word == data.end()) return {};
  auto text = word->second.find(l);
  return text == word->second.end() ? std::string() : text->second;
}

bool LocalizationData::LoadFromJSON() {
  auto text = engine::Resources::LoadText(std::string("json/") + DATA_ASSET_NAME);
  SerializationHelper table;
  if (!text || !engine::RecordJson::Read(*text, table)) {
    engine::Log::Warning("Localization: no readable table at json/localization");
    return false;
  }
  locales = std::move(table.locales);
  translations = std::move(table.translations);
  InitData();
  return true;
}

bool LocalizationData::SaveToJSON() const {
  SerializationHelper table{locales, translations};
  std::string path = engine::Files::Combine(engine::Application::dataPath(),
                                            std::string("json/") + DATA_ASSET_NAME + ".json");
  return engine::Files::WriteAllBytes(path, engine::RecordJson::Write(table) + "\n");
}

// Only a language with no text at all is appended, so a second run adds nothing. The map needs no
// rebuild for it, as a blank text and a missing one both read as empty.
void LocalizationData::AddLanguages() {
  for (LanguageCode l : locales)
    for (WordVariants& word : translations)
      if (std::none_of(word.translations.begin(), word.translations.end(),
                       [l](const Translation& t) { return t.language == l; }))
        word.translations.emplace_back(l);
}

}  // namespace scooter
