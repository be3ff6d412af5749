// The configurator's whole screen, loaded from the packaged scene over the packaged catalogue:
// every static text a shopper can see carries a word key the table holds in English and in
// French, and switching to French leaves no localized label in English.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/ConfiguratorScene.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "ui/FAQPanel.h"
#include "ui/LanguageDropdown.h"
#include "ui/LocalizationData.h"
#include "ui/TMPLocalizer.h"

namespace scooter {
namespace {

// Labels that show data, not words of the screen: what the catalogue, the server, the
// shopper or the clock gives. Everything else needs a key.
const char* const kDataLabels[] = {
    "*/Btn_Product/Body/Txt_Name",  // product names
    "*/Btn_Product/Img_Active/Txt_Chosen",
    "*/Btn_Product/Body/Txt_Price",  // prices
    "*/Entry_Brand/Text_TMP",        // the catalogue's brand and colour names
    "*/Entry_Colour/Text_TMP",
    "*/Panel_Options/*",  // a product's variants (sizes, colours)
    "/Canvas/Panel_Prices/Footer/Txt_Total",
    "/Canvas/Panel_Prices/Header/Btn_Currency/Txt_Currency",
    "/Canvas/Panel_Currency/Card/Dropdown/Label",  // currency codes
    "*/Txt_Logo",                                  // the shop's word mark
    "/Canvas/TopBar/Btn_MyRack/Txt",               // the shopper's first name
    "*/Dropdown_Language/Label",                   // each language named in itself
    "*/Dropdown_Language/Template/*",
    "/Canvas/Capture/Panel_Capture/Txt_VideoTimer",  // a running time
    "*/Card_Store*/Txt_Name",                        // the stores' names, addresses, phones
    "*/Card_Store*/Txt_Address",
    "*/Card_Store*/Txt_Phone",
    "*/Row_Stores/*/Text",  // the stores' cities
};

bool IsData(const std::string& path) {
  for (const char* pattern : kDataLabels)
    if (fnmatch(pattern, path.c_str(), 0) == 0) return true;
  return false;
}

// Icons are glyphs of the icon font (the private use area).
bool IsIcon(const std::string& text) {
  std::u32string code;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < text.size(); ++k) cp = cp << 6 | (text[i + k] & 0x3F);
    i += n;
    if (cp != ' ' && (cp < 0xE000 || cp > 0xF8FF)) return false;
  }
  return true;
}

struct Screen {
  testing::TempDataDir data;
  engine::Scene scene;
  ConfiguratorScene s;
  Screen() {
    engine::Settings::Set(engine::Settings::kProductionServer, "http://127.0.0.1:1");
    engine::Application::SetDataPath(CONTENT_DIR);
    s = ConfiguratorScene::Build(scene);
    for (int i = 0; i < 600 && !s.api->IsReady(); ++i) scene.Step(1.0f / 60);
    scene.Run(5, 1.0f / 60);
  }
  LocalizationData& table() { return *s.ui->localizationData; }
  engine::Node* Find(const char* path) { return scene.Find(path); }
  // Shows a panel (and what it holds) for a few frames, as opening it would.
  void Show(engine::Node* n, bool shown) {
    n->SetActive(shown);
    scene.Run(3, 1.0f / 60);
  }
  bool HasAllLanguages(const std::string& key) {
    for (LanguageCode l : table().locales)
      if (table().GetText(l, key).empty()) return false;
    return table().data.count(key) > 0;
  }
};

// Every text label of every screen, shown or hidden, templates included.
std::vector<engine::Text*> Labels(Screen& screen) {
  return screen.s.canvas->GetComponentsInChildren<engine::Text>(true);
}

// The text an input field shows as typed is the shopper's.
bool IsTyped(engine::Text* t) {
  engine::Node* p = t->node()->parent();
  auto* field = p ? p->GetComponent<engine::InputField>() : nullptr;
  return field && field->textComponent.get() == t;
}

// The questions list writes its items from the questions' keys (checked on their own).
bool IsFAQItem(engine::Text* t, engine::Node* items) {
  return items && t->node()->IsChildOf(items);
}

TEST(ScreenLocalizationTest, EveryStaticLabelOfEveryScreenHasAKeyInEveryLanguage) {
  Screen screen;
  ASSERT_TRUE(screen.s.api->IsReady());
  ASSERT_EQ(screen.table().locales,
            (std::vector<LanguageCode>{LanguageCode::English, LanguageCode::French}));
  // The More page fills its questions and store cards when it is first shown.
  screen.Show(screen.Find("Canvas/BottomSheet/Pages/Page_More"), true);
  engine::Node* faq =
      screen.Find("Canvas/BottomSheet/Pages/Page_More/Scroll View/Viewport/Content/FAQ/Items");

  int localized = 0;
  for (engine::Text* t : Labels(screen)) {
    const std::string path = t->node()->Path();
    if (t->text.empty() || IsIcon(t->text) || IsTyped(t) || IsData(path) || IsFAQItem(t, faq))
      continue;
    auto* localizer = t->node()->GetComponent<TMPLocalizer>();
    if (!localizer || !localizer->enabled()) {
      ADD_FAILURE() << path << " shows \"" << t->text << "\" without a word key";
      continue;
    }
    ++localized;
    EXPECT_TRUE(screen.HasAllLanguages(localizer->key))
        << path << ": the key \"" << localizer->key << "\" lacks a language";
  }
  EXPECT_GT(localized, 150);

  // The questions are keys too, each answered in every language.
  auto* panel = screen.Find("Canvas/BottomSheet/Pages/Page_More/Scroll View/Viewport/Content/FAQ")
                    ->GetComponent<FAQPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->questions.empty());
  for (const FAQPanel::FAQuestion& q : panel->questions) {
    EXPECT_TRUE(screen.HasAllLanguages(q.title)) << q.title;
    EXPECT_TRUE(screen.HasAllLanguages(q.answer)) << q.answer;
  }
}

// Switched to French, every screen and overlay shown in turn shows its localized labels in
// French, none left in English.
TEST(ScreenLocalizationTest, InFrenchNoLocalizedLabelOfAnyScreenIsLeftInEnglish) {
  Screen screen;
  ASSERT_TRUE(screen.s.api->IsReady());
  engine::Node* more = screen.Find("Canvas/BottomSheet/Pages/Page_More");
  screen.Show(more, true);
  auto* dropdown =
      screen
          .Find(
              "Canvas/BottomSheet/Pages/Page_More/Scroll View/Viewport/Content/Row_Language/Right/"
              "Dropdown_Language")
          ->GetComponent<engine::Dropdown>();
  ASSERT_NE(dropdown, nullptr);
  dropdown->SetValue(1);
  ASSERT_EQ(screen.s.ui->UserSettings().preferredLanguage, LanguageCode::French);
  screen.Show(more, false);

  std::set<std::string> checked;
  auto checkShown = [&](const std::string& where) {
    for (engine::Text* t : Labels(screen)) {
      auto* localizer = t->node()->GetComponent<TMPLocalizer>();
      if (!localizer || !localizer->enabled() || !t->node()->activeInHierarchy()) continue;
      const std::string french = screen.table().GetText(LanguageCode::French, localizer->key);
      checked.insert(localizer->key);
      EXPECT_EQ(t->text, TMPLocalizer::Format(french, localizer->args))
          << where << ": " << t->node()->Path();
    }
  };
  // The main screen, then each page, drawer, dialog and form on its own.
  checkShown("main screen");
  std::vector<engine::Node*> panels;
  for (const char* holder :
       {"Canvas", "Canvas/BottomSheet/Pages", "Canvas/Dialogs", "Canvas/CheckoutDialogs",
        "Canvas/Offers", "Canvas/Panel_Auth", "Canvas/Capture"})
    for (auto& child : screen.Find(holder)->children())
      if (!child->activeSelf()) panels.push_back(child.get());
  for (engine::Node* panel : panels) {
    screen.Show(panel, true);
    checkShown(panel->Path());
    screen.Show(panel, false);
  }
  EXPECT_TRUE(checked.count("your_build_total"));
  EXPECT_TRUE(checked.count("save_your_build"));
  EXPECT_TRUE(checked.count("tutorial_title"));
  EXPECT_GT(checked.size(), 80u);
}

}  // namespace
}  // namespace scooter
