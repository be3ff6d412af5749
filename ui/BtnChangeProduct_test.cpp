// The part picker over the fixture catalogue: the tabs and cards it builds, picks, the
// compatibility marks, the option chips and the price labels.
#include "ui/BtnChangeProduct.h"

#include <gtest/gtest.h>

#include "assembly/ChangeColorOption.h"
#include "assembly/testdata/PartFixtures.h"
#include "catalogue/Product.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "ui/BtnChangeProductColor.h"
#include "ui/testdata/PickerFixture.h"

namespace scooter {
namespace {

using testing::PickerFixture;

constexpr int kDecks = 22, kForks = 23, kWheels = 42, kBars = 43, kGrips = 48;

struct PickerTest : ::testing::Test {
  PickerFixture t;
  engine::LogCapture log;
  void SetUp() override { t.StartUp(); }
  void Tap(engine::Node* n) { n->GetComponent<engine::Button>()->Press(); }
  void Tap(BtnChangeProduct* card) { Tap(card->node()); }
  void Frames(int n) { t.scene.Run(n, 1 / 60.0f); }
};

TEST_F(PickerTest, TabsPutCategoriesWithModelsFirstAndEveryCardFollowsTheCatalogue) {
  // Only the decks have a model: their tab comes first and opens; the others follow the
  // hidden template in reverse catalogue order, named in the singular.
  std::vector<std::string> names;
  for (auto& child : t.tabs->children())
    names.push_back(child->GetComponent<BtnShowCategory>()->categoryName->text);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Deck",
                       "Tab",
                       "Griptape",
                       "Wheels",
                       "Grips",
                       "Bar",
                       "Compression",
                       "Clamp",
                       "Headset",
                       "Fork",
                   }));
  EXPECT_FALSE(t.tabs->GetChild(1)->activeSelf());
  EXPECT_TRUE(t.Tab(kDecks)->isActive);
  EXPECT_TRUE(t.Panel(kDecks)->activeSelf());
  EXPECT_TRUE(t.Tab(kDecks)->activeTriangle->activeSelf());
  for (int id : {kForks, kWheels}) EXPECT_FALSE(t.Panel(id)->activeSelf()) << id;
  EXPECT_FALSE(t.panels->GetChild(0)->activeSelf());  // the panel template

  // Every category: hidden template, reset card, then its products in catalogue order.
  for (auto& category : t.api->allCategories) {
    std::vector<BtnChangeProduct*> cards = t.Cards(category->id);
    ASSERT_GE(cards.size(), 2u) << category->id;
    EXPECT_FALSE(cards[0]->node()->activeSelf());
    EXPECT_TRUE(cards[1]->resetProduct);
    EXPECT_EQ(cards[1]->catId, category->id);
    std::vector<int> expected, actual;
    for (auto& p : t.api->allProducts)
      if (p->category == category->id) expected.push_back(p->id);
    for (size_t i = 2; i < cards.size(); ++i) {
      actual.push_back(cards[i]->product->id);
      EXPECT_EQ(cards[i]->nameTMP->text, cards[i]->product->name);
    }
    EXPECT_EQ(actual, expected) << category->name;
  }
  // A fresh start highlights the reset card of a panel once it is shown.
  Tap(t.Tab(kForks)->node());
  Frames(1);
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{0});

  // The brand entries are sorted by name; the colour entries keep first-seen order.
  auto entries = [&](int cat, const char* list) {
    std::vector<std::string> out;
    engine::Node* content = t.Panel(cat)->Find(list);
    for (int i = 1; i < content->childCount(); ++i)
      out.push_back(PickerFixture::Text(content->GetChild(i), "Text_TMP"));
    EXPECT_FALSE(content->GetChild(0)->activeSelf());
    return out;
  };
  EXPECT_EQ(entries(kBars, "Panel_BrandDropdown/Scroll View/Viewport/Content"),
            (std::vector<std::string>{"Blunt", "Envy"}));
  EXPECT_EQ(entries(kGrips, "Panel_ColorDropdown/Scroll View/Viewport/Content"),
            (std::vector<std::string>{"Black", "Red"}));
}

TEST_F(PickerTest, APickSelectsSwapsTheModelAndHighlightsOnlyThatCard) {
  Tap(t.Tab(kForks)->node());
  Frames(1);
  EXPECT_TRUE(t.Panel(kForks)->activeSelf());
  EXPECT_FALSE(t.Panel(kDecks)->activeSelf());

  Tap(t.Card(201));
  EXPECT_TRUE(t.ui->lastChangeWasMadeByUser);
  EXPECT_EQ(t.products->GetSelectedProductByCatID(kForks)->id, 201);
  EXPECT_EQ(t.builder->forkIndex, t.api->GetForkIndex(201));
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{201});
  EXPECT_TRUE(log.ContainsPart("part_selected_fork"));

  Tap(t.Card(202));
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{202});
  EXPECT_EQ(t.products->selectedProducts.size(), 1u);

  // Undo moves the highlight back, to the reset card at last; redo forward again.
  t.ui->BtnUndo();
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{201});
  t.ui->BtnUndo();
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{0});
  EXPECT_EQ(t.products->GetSelectedProductByCatID(kForks), nullptr);
  t.ui->BtnRedo();
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{201});
  t.ui->BtnRedo();
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{202});

  // The reset card takes the part out again.
  Tap(t.ResetCard(kForks));
  EXPECT_EQ(t.products->GetSelectedProductByCatID(kForks), nullptr);
  EXPECT_EQ(t.HighlightedIds(kForks), std::vector<int>{0});
}

TEST_F(PickerTest, AnIncompatibleCardIsMarkedWhenItsTabOpensAndATapOnItDoesNothing) {
  Tap(t.Card(102));  // a "deck 2" deck rules out the "wheels 2" wheels
  Frames(1);
  EXPECT_EQ(t.products->compatibilityUpdateNeeded[kWheels], true);
  log.Clear();

  Tap(t.Tab(kWheels)->node());
  BtnChangeProduct* big = t.Card(702);
  BtnChangeProduct* small = t.Card(701);
  EXPECT_TRUE(big->disabledTMP->node()->activeSelf());
  EXPECT_EQ(big->disabledTMP->text, "Incompatible");
  EXPECT_TRUE(big->disabledLook->activeSelf());
  EXPECT_FALSE(big->priceTMP->node()->activeSelf());
  EXPECT_FALSE(small->disabledTMP->node()->activeSelf());
  EXPECT_TRUE(small->priceTMP->node()->activeSelf());
  // The refresh was counted and is done: the indicator is down again.
  EXPECT_EQ(t.ui->compatibilityrequestsCount, 0);
  EXPECT_FALSE(t.indicator->activeSelf());
  EXPECT_FALSE(t.products->compatibilityUpdateNeeded[kWheels]);

  Frames(1);
  Tap(big);
  EXPECT_EQ(t.products->GetSelectedProductByCatID(kWheels), nullptr);
  EXPECT_EQ(t.HighlightedIds(kWheels), std::vector<int>{0});

  // Opening the tab again without another pick does not refresh it again.
  Tap(t.Tab(kForks)->node());
  log.Clear();
  Tap(t.Tab(kWheels)->node());
  EXPECT_EQ(log.Count("Compatibility Update Ended"), 0);

  // Another deck makes the wheels fit again the next time the tab opens.
  Tap(t.Tab(kDecks)->node());
  Tap(t.Card(101));
  Tap(t.Tab(kWheels)->node());
  EXPECT_FALSE(big->disabledTMP->node()->activeSelf());
  Tap(big);
  EXPECT_EQ(t.products->GetSelectedProductByCatID(kWheels)->id, 702);
}

TEST_F(PickerTest, TheOptionChipsFollowThePickedProduct) {
  engine::Node* options = t.Panel(kGrips)->FindChild("Panel_Options");
  engine::Node* toggle = t.Panel(kGrips)->Find("Panel_FiltersAndOptions/Btn_ShowOptions");
  engine::Node* chips = options->Find("List/Scroll View/Viewport/Content");
  auto chipNames = [&] {
    std::vector<std::string> out;
    for (int i = 1; i < chips->childCount(); ++i)
      out.push_back(PickerFixture::Text(chips->GetChild(i), "Text"));
    return out;
  };
  Tap(t.Tab(kGrips)->node());
  Tap(t.Card(601));
  EXPECT_TRUE(options->activeSelf());
  EXPECT_TRUE(toggle->activeSelf());
  EXPECT_EQ(PickerFixture::Text(toggle, "Text_TMP"), "Colour");
  EXPECT_EQ(chipNames(), (std::vector<std::string>{"Black", "Red"}));
  auto* red = chips->GetChild(2)->GetComponent<BtnChangeProductColor>();
  EXPECT_EQ(red->catId, kGrips);
  EXPECT_EQ(red->colorOptionValue->sku, "APX-GRIP-RED");

  // Picking it again rebuilds the chips rather than adding to them.
  Tap(t.Card(601));
  EXPECT_EQ(chipNames().size(), 2u);

  // The reset card hides them.
  Tap(t.ResetCard(kGrips));
  EXPECT_FALSE(options->activeSelf());
  EXPECT_FALSE(toggle->activeSelf());

  // One real value (the other's sku is "null") is no choice: no toggle.
  t.api->GetProduct(601)->colorSizeOption->values[1]->sku = "null";
  Tap(t.Card(601));
  EXPECT_FALSE(options->activeSelf());
  EXPECT_FALSE(toggle->activeSelf());
}

TEST_F(PickerTest, PricesAreWrittenOnceTheCurrencyIsSetAlsoOnCardsShownLater) {
  t.api->GetProduct(601)->prices = std::vector<ProductPrice>{{1234.5f, "$", "AUD"}};
  t.api->GetProduct(201)->prices = std::vector<ProductPrice>{{45, "$", "AUD"}};
  Tap(t.Tab(kGrips)->node());
  Frames(1);
  BtnChangeProduct* card = t.Card(601);
  EXPECT_EQ(card->priceTMP->text, "Set currency");  // the layout's text until then
  t.ui->UserSettings().currencySubmited = true;
  BtnChangeProduct::UpdateAllPrices("AUD");
  EXPECT_EQ(card->priceTMP->text, "<color=#14B6F0><b>1,234.50</b></color>");
  // A card that starts after the currency was set prices itself.
  EXPECT_EQ(t.Card(201)->priceTMP->text, "Set currency");
  Tap(t.Tab(kForks)->node());
  Frames(1);
  EXPECT_EQ(t.Card(201)->priceTMP->text, "<color=#14B6F0><b>45.00</b></color>");
}

TEST(PriceText, FullPriceOrStruckThroughFullPriceThenTheDiscountedOne) {
  Product p;
  p.id = 5;
  p.prices = std::vector<ProductPrice>{{99.5f, "$", "USD"}, {150, "$", "AUD"}};
  p.discount_prices = std::vector<ProductPrice>{{80, "$", "USD"}};
  struct Case {
    std::optional<float> discount;
    std::string expected;
  } cases[] = {
      {std::nullopt, "<color=#14B6F0><b>99.50</b></color>"},
      {0.0f, "<color=#14B6F0><b>99.50</b></color>"},
      {10.0f, "<color=#FF5757><s>99.50</s></color> <b><color=#14B6F0>80.00</color></b>"},
  };
  for (const Case& c : cases) {
    p.discount_price.reset();
    if (c.discount) p.discount_price = ProductPrice{*c.discount, "$", "USD"};
    EXPECT_EQ(BtnChangeProduct::PriceText(p, "USD"), c.expected);
  }
}

// A chip recolours the part in the 3D build: both grips take the variant's material.
TEST(PickerVariants, AChipRecoloursBothGripsInTheBuild) {
  PickerFixture t;
  testing::PartFixtures parts;
  parts.SetDefaults(*t.loader);
  engine::Node* grip = t.loader->defaultGrips.get();
  auto* look = grip->AddComponent<ChangeColorOption>();
  look->meshRenderers = {grip->GetComponent<engine::MeshRenderer>()};
  look->materialIndexes = {0};
  auto black = engine::Material::Create("Standard");
  black->SetColor("_Color", {0, 0, 0, 1});
  auto redMaterial = engine::Material::Create("Standard");
  redMaterial->SetColor("_Color", {1, 0, 0, 1});
  look->multiMaterials = {MultiMaterial{{black}}, MultiMaterial{{redMaterial}}};
  look->options = {std::make_shared<ProductOptionValue>(61, "Black", "APX-GRIP-BLK"),
                   std::make_shared<ProductOptionValue>(62, "Red", "APX-GRIP-RED")};
  t.StartUp();
  t.ui->CategoryTab(kGrips)->Onclick();
  t.Card(601)->OnClick();
  t.scene.Run(10, 1 / 60.0f);
  ASSERT_TRUE(t.builder->leftGrip && t.builder->rightGrip);
  // The meshes hold their own instances of the variant's material.
  auto red = [](engine::Node* n) {
    return n->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->GetColor("_Color").r;
  };
  EXPECT_EQ(red(t.builder->leftGrip.get()), 0);  // the first variant comes with it

  // The shopper opens the option list and taps "Red".
  t.Panel(kGrips)
      ->Find("Panel_FiltersAndOptions/Btn_ShowOptions")
      ->GetComponent<engine::Toggle>()
      ->SetIsOn(true);
  engine::Node* chips = t.Panel(kGrips)->Find("Panel_Options/List/Scroll View/Viewport/Content");
  ASSERT_TRUE(chips->GetChild(2)->activeInHierarchy());
  chips->GetChild(2)->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(red(t.builder->leftGrip.get()), 1);
  EXPECT_EQ(red(t.builder->rightGrip.get()), 1);
  EXPECT_EQ(t.products->GetSelectedProductByCatID(kGrips)->selOptionValue->sku, "APX-GRIP-RED");
}

}  // namespace
}  // namespace scooter
