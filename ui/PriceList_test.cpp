// The price list, checkout and the currency, on a small page beside the part picker.
#include <gtest/gtest.h>

#include "catalogue/SaveLoad.h"
#include "engine/device/DeviceLocale.h"
#include "engine/device/UrlOpener.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "ui/BtnAddProductFromCategory.h"
#include "ui/BtnAddToCart.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/BtnShowCategory.h"
#include "ui/BtnShowPrices.h"
#include "ui/PriceListTypes.h"
#include "ui/testdata/PickerFixture.h"

namespace scooter {
namespace {

using testing::PickerFixture;

// One price list row as the user sees it, reduced to text. A hidden variant, price or add button
// becomes an empty string, and the defaulted comparison lets a test check a whole list with a
// single EXPECT_EQ.
struct Row {
  std::string part, name, variant, price, add;
  bool removable;
  bool operator==(const Row&) const = default;
};
// GoogleTest uses this operator to print rows when a comparison fails; without it the output would
// be raw bytes.
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{" << r.part << " | " << r.name << " | " << r.variant << " | " << r.price << " | "
            << r.add << (r.removable ? " | remove}" : "}");
}

// Loads the price list page into the picker fixture's scene and connects it to the UI controller.
// The fixture f holds the scene, page merely points into it, and opened collects the URLs that
// checkout would have sent to the device.
struct PriceListTest : ::testing::Test {
  PickerFixture f;
  engine::Node* page = nullptr;
  std::vector<std::string> opened;

  void SetUp() override {
    // Comes before the load because the scene file refers to these components and methods by name.
    PriceListTypes::Register();
    std::string error;
    // A failed ASSERT leaves SetUp at once and GoogleTest skips the test body, so the lookups
    // below do not run on a half-loaded page. TearDown still runs.
    ASSERT_TRUE(
        engine::SceneLoader::LoadScene(PICKER_TESTDATA "/price_list_page.json", f.scene, &error))
        << error;
    page = f.scene.Find("PriceCanvas");
    // The controller's references are filled in by hand and have to be in place before StartUp()
    // at the end.
    f.ui->priceList = page->Find("Panel_Prices/PriceList");
    f.ui->buildTotalText = Label("Txt_BuildTotal");
    f.ui->priceListTotalText = Label("Panel_Prices/Txt_Total");
    f.ui->currencyCodeText = Label("Panel_Prices/Txt_Currency");
    f.ui->currencyDeterminedText = Label("Window_Currency/Txt_Determined");
    // The order matters to the currency test, which picks by position: index 1 is USD.
    f.ui->availableCurrencies = {"AUD", "USD", "EUR"};
    // Records the URL and reports success instead of opening anything, so the tests can count
    // carts.
    engine::UrlOpener::SetHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    f.StartUp();
  }
  // The handler captured this fixture's address and is held outside it, so it is replaced before
  // the fixture is destroyed.
  void TearDown() override { engine::UrlOpener::SetHandler({}); }

  // The path must exist under page, since the found node is used without a check.
  engine::Text* Label(const char* path) const {
    return page->Find(path)->GetComponent<engine::Text>();
  }
  // Returns an empty string both for a missing child and for a hidden one, so an expected "" in a
  // row means that nothing is shown there.
  static std::string TextOf(engine::Node* n, const char* name) {
    engine::Node* child = n->FindChild(name);
    return child && child->activeSelf() ? child->GetComponent<engine::Text>()->text : "";
  }
  // The shown rows, in order (the header and the template are not rows).
  std::vector<Row> Rows() const {
    std::vector<Row> rows;
    engine::Node* list = f.ui->priceList.get();
    // Children 0 and 1 are the header and the template, so the first real row is child 2.
    for (int i = 2; i < list->childCount(); ++i) {
      engine::Node* row = list->GetChild(i);
      if (!row->activeSelf()) continue;  // on its way out at the end of the frame
      engine::Node* add = row->Find("Txt_Name/Btn_Add");
      rows.push_back(
          {row->FindChild("Txt_Part")->GetComponent<engine::Text>()->text,
           row->FindChild("Txt_Name")->GetComponent<engine::Text>()->text,
           TextOf(row, "Txt_Variant"), TextOf(row, "Txt_Price"),
           add->activeSelf() ? add->FindChild("Text")->GetComponent<engine::Text>()->text : "",
           row->FindChild("Panel_Remove")->activeSelf()});
    }
    return rows;
  }
  // Finds the shown row by its category label, skipping inactive rows so that a replaced row still
  // in the list is not returned. Gives nullptr when nothing matches; the tests use the result
  // directly and so pass labels known to be present.
  engine::Node* RowOf(const std::string& part) const {
    engine::Node* list = f.ui->priceList.get();
    for (int i = 2; i < list->childCount(); ++i)
      if (list->GetChild(i)->activeSelf() &&
          list->GetChild(i)->FindChild("Txt_Part")->GetComponent<engine::Text>()->text == part)
        return list->GetChild(i);
    return nullptr;
  }
  // Fires the button's event directly, with no pointer input involved.
  void Click(engine::Node* n) { n->GetComponent<engine::Button>()->onClick.Invoke(); }
  void Pick(int productId) { f.Card(productId)->OnClick(); }
};

// The fixture catalogue's categories, in its order, with nothing chosen.
std::vector<Row> EmptyRows() {
  // Rows are compared by position, so tests replace entries by index: 0 is Deck and 6 is Grips.
  std::vector<Row> rows;
  for (const char* name :
       {"Deck", "Fork", "Headset", "Clamp", "Compression", "Bar", "Grips", "Wheels", "Griptape"})
    rows.push_back({name, "", "", "", std::string("Add ") + name, false});
  return rows;
}

// Follows one deck through pick, undo, redo and removal, comparing the full list at each stage so
// that an unwanted change in another row also fails.
TEST_F(PriceListTest, RowsFollowPicksUndoAndRemoves) {
  std::vector<Row> rows = EmptyRows();
  ASSERT_EQ(Rows(), rows);
  EXPECT_EQ(Label("Txt_BuildTotal")->text, "Your build \u00B7 $0.00");

  Pick(101);
  rows[0] = {"Deck", "Pro Deck", "Black", "$199.95", "", true};
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Label("Txt_BuildTotal")->text, "Your build \u00B7 $199.95");
  EXPECT_EQ(Label("Panel_Prices/Txt_Total")->text, "$199.95");

  // An "Add" entry opens its category's tab.
  Click(RowOf("Fork")->Find("Txt_Name/Btn_Add"));
  EXPECT_TRUE(f.Tab(23)->isActive);

  // One undo takes back the pick although a tab was opened in between, so opening a tab must not
  // count as a step of its own.
  f.products->DoUndo();
  EXPECT_EQ(Rows(), EmptyRows());
  f.products->DoRedo();
  EXPECT_EQ(Rows(), rows);

  // Removing from the row: the deck leaves the build and the deck's reset card is chosen.
  Click(RowOf("Deck")->Find("Panel_Remove/Btn_Remove"));
  EXPECT_EQ(Rows(), EmptyRows());
  EXPECT_EQ(f.products->GetSelectedProductByCatID(22), nullptr);
  EXPECT_EQ(f.HighlightedIds(22), std::vector<int>{0});
  EXPECT_FALSE(f.Panel(22)->FindChild("Panel_Options")->activeSelf());
  f.scene.Step(1 / 60.0f);  // the old rows are gone at the end of the frame
  // Header and template plus nine category rows make 11. Before the frame ended, replaced rows
  // could still be counted here, which is why Rows() skips inactive ones.
  EXPECT_EQ(f.ui->priceList->childCount(), 2 + 9);
}

// Parts 101 and 201 belong to the complete scooter, so their rows stay as "Add" entries. Grips 601
// are extra and have no price to show, so the total remains the scooter's own 599.
TEST_F(PriceListTest, ACompleteScootersOwnPartsOfferAddAndItsPriceIsInTheTotal) {
  auto complete = std::make_shared<Configuration>();
  complete->bc_id = 901;
  complete->product_ids = {101, 201};
  complete->prices = std::vector<ProductPrice>{{599, "$", "AUD"}};
  f.products->completeScooter = complete;
  Pick(101);
  Pick(201);
  Pick(601);
  std::vector<Row> rows = EmptyRows();
  rows[6] = {"Grips", "Soft Grips", "Black", "On request", "", true};
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Label("Panel_Prices/Txt_Total")->text, "$599.00");
}

// Switches from AUD to USD and checks the places that show a price: rows, totals, cards and a
// build list entry. Amounts come from the price listed for the currency, not from a conversion:
// the entry lists 500 AUD and 330 USD, and shows 330.00.
TEST_F(PriceListTest, ChoosingACurrencyRewritesEveryPriceAndIsRemembered) {
  Pick(101);
  // An entry of a build list.
  engine::Node* entry = f.scene.CreateNode("Entry");
  auto* build = entry->AddComponent<BtnLoadConfuration>();
  build->priceText = entry->CreateChild("Txt_Price")->AddComponent<engine::Text>();
  build->config = std::make_shared<Configuration>();
  build->config->prices = std::vector<ProductPrice>{{500, "$", "AUD"}, {330, "$", "USD"}};
  // Gives the new entry a frame to come alive before the currency changes.
  f.scene.Step(1 / 60.0f);
  engine::Node* window = page->FindChild("Window_Currency");
  // The argument true includes inactive children, needed because the window is activated only
  // afterwards.
  auto* dropdown = window->GetComponentInChildren<engine::Dropdown>(true);
  window->SetActive(true);
  EXPECT_EQ(dropdown->value(), 0);  // nothing chosen yet: the list is left as it is
  // Moves the dropdown silently, so the change below can only come from pressing Confirm.
  dropdown->SetValueWithoutNotify(1);
  Click(window->FindChild("Btn_Confirm"));

  EXPECT_EQ(f.ui->UserSettings().currencyCode, "USD");
  EXPECT_TRUE(f.ui->UserSettings().currencySubmited);
  EXPECT_EQ(Label("Window_Currency/Txt_Determined")->text,
            "Your currency is set to USD.\nDo you want to change it?");
  EXPECT_EQ(Rows()[0].price, "$129.50");
  EXPECT_EQ(Label("Txt_BuildTotal")->text, "Your build \u00B7 $129.50");
  EXPECT_EQ(Label("Panel_Prices/Txt_Currency")->text, "USD");
  EXPECT_EQ(f.Card(101)->priceTMP->text, "<color=#14B6F0><b>129.50</b></color>");
  EXPECT_EQ(f.Card(102)->priceTMP->text, "On request");  // no variant to price it
  EXPECT_EQ(build->priceText->text, "<color=#14B6F0><b>330.00</b></color>");

  // Shown again, the window shows the chosen code.
  window->SetActive(false);
  // Puts the dropdown on the wrong entry while the window is hidden, so that reading 1 afterwards
  // proves that showing the window sets it again.
  dropdown->SetValueWithoutNotify(0);
  window->SetActive(true);
  EXPECT_EQ(dropdown->value(), 1);

  // A later start reads it back.
  auto settings = std::make_shared<UserSettings>();
  // Loads into a fresh object, so the expected values have to come from the file.
  ASSERT_TRUE(SaveLoad::LoadFromFile(settings, SaveLoad::SettingsFilename));
  EXPECT_EQ(settings->currencyCode, "USD");
  EXPECT_TRUE(settings->currencySubmited);
}

// Walks through checkout with parts only, with a scooter plus an extra part, and with an archived
// scooter, counting opened URLs after each step.
TEST_F(PriceListTest, CheckoutByCartTypeAndStock) {
  auto* outOfStock = page->FindChild("Dialog_OutOfStock");
  auto* dialog = page->FindChild("Dialog_MixedCart");
  engine::Node* checkout = page->Find("Panel_Prices/Btn_Checkout");

  // Parts only, one of them out of stock: nothing opens.
  Pick(402);
  Click(checkout);
  EXPECT_TRUE(outOfStock->activeSelf());
  EXPECT_TRUE(opened.empty());
  outOfStock->SetActive(false);
  // Takes the place of 402, so the same checkout now passes the stock test.
  Pick(401);
  Click(checkout);
  EXPECT_FALSE(outOfStock->activeSelf());
  ASSERT_EQ(opened.size(), 1u);
  opened.clear();

  // A complete scooter with an extra part asks first; pressing twice still opens one cart.
  auto complete = std::make_shared<Configuration>();
  complete->bc_id = 901;
  // Part 101 belongs to the scooter while the earlier 401 does not, which is what makes the cart
  // mixed.
  complete->product_ids = {101};
  f.products->completeScooter = complete;
  Pick(101);
  Click(checkout);
  Click(checkout);
  EXPECT_TRUE(dialog->activeSelf());
  EXPECT_TRUE(opened.empty());
  Click(dialog->FindChild("Btn_Ok"));
  EXPECT_FALSE(dialog->activeSelf());
  ASSERT_EQ(opened.size(), 1u);
  // Copied rather than referenced, because opened grows later and may move its strings.
  const std::string withScooter = opened[0];
  // The alternative: the extra part alone.
  Click(checkout);
  Click(dialog->FindChild("Btn_Alt"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[1], withScooter);

  // An archived complete scooter is out of stock.
  complete->archived = true;
  Click(checkout);
  Click(dialog->FindChild("Btn_Ok"));
  EXPECT_TRUE(outOfStock->activeSelf());
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PriceListTest, ShowPricesAndAddToCart) {
  engine::Node* panel = page->FindChild("Panel_Prices");
  auto* show = page->FindChild("Btn_ShowPrices")->GetComponent<BtnShowPrices>();
  show->OnClick();
  EXPECT_TRUE(panel->activeSelf());
  // The arrow turns by 180 degrees between the two states: 270 when the panel is open, 90 when
  // closed.
  EXPECT_NEAR(show->imageToRotate->localEulerAngles().z, 270, 0.01);
  show->OnClick();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NEAR(show->imageToRotate->localEulerAngles().z, 90, 0.01);

  auto* addToCart = page->FindChild("Btn_AddToCart")->GetComponent<BtnAddToCart>();
  // An index of -1 marks the deck as missing, which must lead to the incomplete dialog and not to
  // the save panel.
  f.builder->deckIndex = -1;
  addToCart->OnClick();
  EXPECT_TRUE(page->FindChild("Dialog_Incomplete")->activeSelf());
  EXPECT_FALSE(page->FindChild("Panel_Save")->activeSelf());
  ScooterBuilder& b = *f.builder;
  // Index 0 is a valid choice, so these eight parts count as chosen. Compression is not among
  // them, and the save panel must still open.
  b.deckIndex = b.forkIndex = b.wheelIndex = b.headsetIndex = b.handlebarIndex = b.gripsIndex =
      b.griptapeIndex = b.clampIndex = 0;
  addToCart->OnClick();
  EXPECT_TRUE(page->FindChild("Panel_Save")->activeSelf());
}

// First run: the device's country gives the currency when the shop sells in it.
TEST(FirstRunCurrencyTest, FromTheDeviceLocale) {
  // Austria gives EUR and the United States USD. Japan's yen is not on sale and "C" names no
  // country, so both fall back to AUD.
  struct Case {
    const char* locale;
    const char* code;
  } cases[] = {{"de_AT", "EUR"}, {"en_US", "USD"}, {"ja_JP", "AUD"}, {"C", "AUD"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // Set before the controllers are built, and these are new for each case, so no currency
    // carries over in memory.
    engine::DeviceLocale::Set(c.locale);
    testing::TestControllers t;
    t.ui->availableCurrencies = {"AUD", "USD", "EUR"};
    t.api->SetEnabled(false);
    t.scene.Step(1 / 60.0f);
    EXPECT_EQ(t.ui->UserSettings().currencyCode, c.code);
    // A currency guessed from the locale is not marked as submitted; in the test above, that flag
    // is set after Confirm.
    EXPECT_FALSE(t.ui->UserSettings().currencySubmited);
  }
  // The locale is set through a static call and would outlast this test, so the last case's "C" is
  // replaced.
  engine::DeviceLocale::Set("");
}

}  // namespace
}  // namespace scooter
