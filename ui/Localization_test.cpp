// The localization table, the localized labels and the language drop-down on the real
// controllers; and every key the screen files use is in the packaged table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "catalogue/SaveLoad.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Scene.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Text.h"
#include "ui/GameEvent.h"
#include "ui/GameEventListener.h"
#include "ui/LanguageDropdown.h"
#include "ui/LanguageVariable.h"
#include "ui/LocalizationData.h"
#include "ui/TMPLocalizer.h"
#include "ui/UIManager.h"

namespace scooter {
namespace {

using L = LanguageCode;

std::shared_ptr<LocalizationData> Table() {
  auto t = std::make_shared<LocalizationData>();
  t->locales = {L::English, L::French};
  t->translations = {{"settings", {{L::English, "Settings"}, {L::French, "Réglages"}}},
                     {"deals", {{L::French, "Promos"}, {L::English, "Deals"}, {L::French, "x"}}},
                     {"more", {{L::English, "More"}}}};
  return t;
}

TEST(LocalizationDataTest, TextsByKeyAndLanguageWithBlanksForWhatIsMissing) {
  auto t = Table();
  struct Case {
    L language;
    const char* key;
    const char* text;
  } cases[] = {{L::French, "settings", "Réglages"},
               {L::English, "deals", "Deals"},
               {L::French, "deals", "Promos"},  // the first text in a language counts
               {L::French, "more", ""},         // no French text: a blank label
               {L::English, "unknown", ""},
               {L::German, "settings", ""}};
  for (const Case& c : cases) EXPECT_EQ(t->GetText(c.language, c.key), c.text) << c.key;

  t->AddLanguages();
  ASSERT_EQ(t->translations[2].translations.size(), 2u);
  EXPECT_EQ(t->translations[2].translations[1].language, L::French);
  EXPECT_EQ(t->translations[2].translations[1].translation, "");
}

// Labels, the drop-down and the channel wired as the configurator's scene wires them.
struct LanguageScreen {
  testing::TestControllers c;
  std::shared_ptr<LocalizationData> table = Table();
  std::shared_ptr<LanguageVariable> language = std::make_shared<LanguageVariable>();
  std::shared_ptr<GameEvent> changed = std::make_shared<GameEvent>();
  engine::Dropdown* dropdown = nullptr;

  LanguageScreen() {
    c.scene.Keep(table);
    c.scene.Keep(language);
    c.scene.Keep(changed);
    c.api->SetEnabled(false);
    c.ui->localizationData = table.get();
    c.ui->languageVariable = language.get();
    engine::Node* l = c.scene.CreateNode("LanguageListener");
    l->SetActive(false);  // it subscribes when shown
    auto* listener = l->AddComponent<GameEventListener>();
    listener->gameEvent = changed.get();
    listener->response.AddListener([this] { c.ui->OnLanguageChaned(); });
    l->SetActive(true);
    engine::Node* d = c.scene.CreateNode("Dropdown");
    dropdown = d->AddComponent<engine::Dropdown>();
    dropdown->AddOptions({"English", "Français"});
    auto* ld = d->AddComponent<LanguageDropdown>();
    ld->localizationData = table.get();
    ld->languageVariable = language.get();
    ld->languageChanged = changed.get();
  }
  engine::Text* Label(const std::string& key, bool shown = true) {
    engine::Node* n = c.scene.CreateNode("Txt_" + key);
    n->SetActive(shown);
    auto* text = n->AddComponent<engine::Text>();
    n->AddComponent<TMPLocalizer>()->key = key;
    return text;
  }
};

TEST(LanguageSwitchTest, PickingALanguageRelabelsEveryShownLabelAndLaterOnesWhenShown) {
  LanguageScreen s;
  engine::Text* settings = s.Label("settings");
  engine::Text* deals = s.Label("deals");
  engine::Text* more = s.Label("more");
  engine::Text* later = s.Label("deals", false);
  s.c.scene.Step(1.0f / 60);
  EXPECT_EQ(settings->text, "Settings");
  EXPECT_EQ(deals->text, "Deals");

  s.dropdown->SetValue(1);
  EXPECT_EQ(s.language->Value(), L::French);
  EXPECT_EQ(settings->text, "Réglages");
  EXPECT_EQ(deals->text, "Promos");
  EXPECT_EQ(more->text, "");   // no French text
  EXPECT_EQ(later->text, "");  // hidden labels are left alone...
  later->node()->SetActive(true);
  EXPECT_EQ(later->text, "Promos");  // ...and take the language when shown

  // A hidden label no longer follows; an option past the languages is ignored.
  settings->node()->SetActive(false);
  s.dropdown->SetValue(0);
  EXPECT_EQ(deals->text, "Deals");
  EXPECT_EQ(settings->text, "Réglages");
  s.dropdown->GetComponent<LanguageDropdown>()->OnValueChanged(2);
  EXPECT_EQ(s.language->Value(), L::English);
}

// Content packaged without its table keeps the layout's words rather than blanking the screen;
// a table that lacks one word blanks only that label.
TEST(LanguageSwitchTest, WithoutATableTheLayoutsWordsStay) {
  LanguageScreen s;
  auto none = std::make_shared<LocalizationData>();  // the test content has no table to read
  s.c.scene.Keep(none);
  s.c.ui->localizationData = none.get();
  engine::Text* label = s.Label("settings", false);
  label->text = "Settings";
  label->node()->SetActive(true);
  s.c.scene.Step(1.0f / 60);
  EXPECT_EQ(label->text, "Settings");

  s.c.ui->localizationData = s.table.get();
  engine::Text* unknown = s.Label("nothing_like_it", false);
  unknown->text = "Words";
  unknown->node()->SetActive(true);
  EXPECT_EQ(unknown->text, "");
}

TEST(LanguageSwitchTest, TheChoiceIsSavedAndRestoredAtTheNextStart) {
  std::string dataDir;
  {
    LanguageScreen s;
    s.c.scene.Step(1.0f / 60);
    s.dropdown->SetValue(1);
    scooter::UserSettings stored;
    ASSERT_TRUE(SaveLoad::LoadFromFile(stored, SaveLoad::SettingsFilename));
    EXPECT_EQ(stored.preferredLanguage, L::French);
    dataDir = s.c.data.path;
    std::filesystem::copy(dataDir, dataDir + ".kept", std::filesystem::copy_options::recursive);
  }
  LanguageScreen s;
  std::filesystem::copy(
      dataDir + ".kept", s.c.data.path,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dataDir + ".kept");
  engine::Text* settings = s.Label("settings");
  s.c.scene.Step(1.0f / 60);
  EXPECT_EQ(settings->text, "Réglages");  // shown before the settings were read, relabelled
  EXPECT_EQ(s.dropdown->value(), 1);
  EXPECT_EQ(s.language->Value(), L::French);
}

// Every localized label of the screen files has its key in the packaged table, in English
// and in French; a label whose key is missing would show blank.
TEST(LocalizationKeysTest, EveryKeyTheScreensUseIsInTheTable) {
  auto text = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/localization.json");
  ASSERT_TRUE(text);
  auto doc = engine::JsonDocument::Parse(*text);
  ASSERT_NE(doc, nullptr);
  std::set<std::string> complete;
  for (const auto& w : doc->root()["translations"].Elements()) {
    std::set<int> languages;
    for (const auto& t : w["translations"].Elements())
      if (!t.GetString("translation").empty()) languages.insert(t.GetInt("language"));
    if (languages == std::set<int>{10, 14}) complete.insert(w.GetString("wordKey"));
  }
  int keys = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(CONTENT_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    auto file = engine::JsonDocument::Parse(*engine::Files::ReadAllBytes(entry.path().string()));
    ASSERT_NE(file, nullptr) << entry.path();
    std::function<void(const engine::JsonNode&)> walk = [&](const engine::JsonNode& n) {
      if (n.IsObject()) {
        if (n.GetString("type") == "TMPLocalizer") {
          ++keys;
          EXPECT_TRUE(complete.count(n.GetString("key")))
              << entry.path().filename() << ": \"" << n.GetString("key") << "\"";
        }
        for (const auto& k : n.Keys()) walk(n[k]);
      } else if (n.IsArray()) {
        for (const auto& e : n.Elements()) walk(e);
      }
    };
    walk(file->root());
  }
  EXPECT_GE(keys, 12);  // the More page and the main tabs at least
}

}  // namespace
}  // namespace scooter
