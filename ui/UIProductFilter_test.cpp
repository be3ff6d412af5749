// The brand and colour filters of a category panel, driven through their entries.
#include "ui/UIProductFilter.h"

#include <gtest/gtest.h>

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Toggle.h"
#include "ui/testdata/PickerFixture.h"

namespace scooter {
namespace {

using testing::PickerFixture;
constexpr int kDecks = 22;  // 101 Apex in Black and Blue, 102 Blunt in Black

struct FilterTest : ::testing::Test {
  PickerFixture t;
  UIProductFilter* filter = nullptr;
  engine::Node* brands = nullptr;
  engine::Node* colours = nullptr;
  void SetUp() override {
    t.StartUp();
    filter = t.Filter(kDecks);
    brands = t.Panel(kDecks)->Find("Panel_BrandDropdown/Scroll View/Viewport/Content");
    colours = t.Panel(kDecks)->Find("Panel_ColorDropdown/Scroll View/Viewport/Content");
  }
  // Opens the list's drop-down as the shopper does, through its toggle in the filter bar.
  void Open(engine::Node* list) {
    const char* toggle = list == brands ? "Btn_Brands" : "Btn_Colours";
    t.Panel(kDecks)
        ->Find("Panel_FiltersAndOptions")
        ->FindChild(toggle)
        ->GetComponent<engine::Toggle>()
        ->SetIsOn(true);
    ASSERT_TRUE(list->activeInHierarchy());
  }
  // Taps the entry whose label reads `name`.
  void Tap(engine::Node* list, const std::string& name) {
    Open(list);
    Entry(list, name)->Press();
  }
  engine::Button* Entry(engine::Node* list, const std::string& name) {
    for (int i = 1; i < list->childCount(); ++i)
      if (PickerFixture::Text(list->GetChild(i), "Text_TMP") == name)
        return list->GetChild(i)->GetComponent<engine::Button>();
    ADD_FAILURE() << "no entry " << name;
    return nullptr;
  }
  engine::Vector4 EntryColour(engine::Node* list, const std::string& name) {
    return Entry(list, name)->GetComponent<engine::Graphic>()->color;
  }
  void Clear(engine::Node* list) {
    Open(list);
    list->parent()
        ->parent()
        ->parent()
        ->FindChild("Btn_Clear")
        ->GetComponent<engine::Button>()
        ->Press();
  }
  std::string Captions() const {
    return filter->brandsCaption->text + " / " + filter->colorCaption->text;
  }
};

TEST_F(FilterTest, BrandsAndColoursCombineAndTheCaptionsFollow) {
  const engine::Vector4 normal{1, 1, 1, 1}, active = PickerFixture::Accent();
  EXPECT_EQ(t.ShownIds(kDecks), (std::vector<int>{0, 101, 102}));  // the reset card first

  struct Step {
    engine::Node* list;
    const char* entry;
    std::vector<int> shown;
    std::string captions;
  } steps[] = {
      {brands, "Apex", {101}, "Apex / All colours"},
      {brands, "Blunt", {101, 102}, "Multiple Selected / All colours"},
      {colours, "Blue", {101}, "Multiple Selected / Blue"},  // a product must match both
      {brands, "Apex", {}, "Blunt / Blue"},                  // un-choosing leaves the other
      {colours, "Black", {102}, "Blunt / Multiple Selected"},
  };
  for (const Step& s : steps) {
    Tap(s.list, s.entry);
    EXPECT_EQ(t.ShownIds(kDecks), s.shown) << s.entry;
    EXPECT_EQ(Captions(), s.captions) << s.entry;
  }
  EXPECT_EQ(EntryColour(brands, "Blunt"), active);
  EXPECT_EQ(EntryColour(brands, "Apex"), normal);

  // Clearing the brands shows every product with a chosen colour and returns the brand
  // entries to normal; the colour entries keep their looks.
  Clear(brands);
  EXPECT_EQ(t.ShownIds(kDecks), (std::vector<int>{101, 102}));
  EXPECT_EQ(Captions(), "All brands / Multiple Selected");
  EXPECT_EQ(EntryColour(brands, "Blunt"), normal);
  EXPECT_EQ(EntryColour(colours, "Blue"), active);
  EXPECT_TRUE(filter->brandIds.empty());

  // With no filter left the reset card shows again.
  Clear(colours);
  EXPECT_EQ(t.ShownIds(kDecks), (std::vector<int>{0, 101, 102}));
  EXPECT_EQ(Captions(), "All brands / All colours");
  EXPECT_EQ(EntryColour(colours, "Blue"), normal);
}

TEST_F(FilterTest, AProductWithoutColoursFailsAColourFilterAndAnUnknownBrandHasNoCaption) {
  t.api->GetProduct(102)->colors.clear();
  filter->AddColorToFilter("Black", false);
  EXPECT_EQ(t.ShownIds(kDecks), std::vector<int>{101});
  filter->AddBrandToFilter(77, false);
  EXPECT_EQ(filter->brandsCaption->text, "");
  EXPECT_EQ(t.ShownIds(kDecks), std::vector<int>{});
  // Choosing an id twice keeps it once; removing one that is not there changes nothing.
  filter->AddBrandToFilter(77, false);
  filter->AddBrandToFilter(5, true);
  EXPECT_EQ(filter->brandIds, std::vector<int>{77});
}

TEST_F(FilterTest, EachCategoryKeepsItsOwnChoicesAndAPickUnHighlightsFilteredOutCards) {
  t.Card(102)->OnClick();
  Tap(brands, "Apex");
  t.Tab(23)->Onclick();
  t.Tab(kDecks)->Onclick();
  EXPECT_EQ(t.ShownIds(kDecks), std::vector<int>{101});
  EXPECT_TRUE(t.Filter(23)->brandIds.empty());
  // Picking 101 while the earlier pick is filtered out: after clearing, only 101 is ringed.
  t.Card(101)->OnClick();
  Clear(brands);
  EXPECT_EQ(t.HighlightedIds(kDecks), std::vector<int>{101});
}

}  // namespace
}  // namespace scooter
