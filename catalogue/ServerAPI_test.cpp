// The catalogue reader and its lookups.
#include "catalogue/ServerAPI.h"

#include <gtest/gtest.h>

#include "catalogue/JsonHelper.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/json/JsonNode.h"
#include "engine/text/Collation.h"

namespace scooter {
namespace {

// The elements go in verbatim, so a caller passes JSON objects already parted by commas; an empty
// text gives an empty array. The key is not escaped and must be plain text.
std::string Doc(const std::string& key, const std::string& elements) {
  return "{\"" + key + "\": [" + elements + "]}";
}

struct ReaderTest : ::testing::Test {
  ServerAPI api;  // outside a scene: the reader needs no frame loop
  // Set before each test, since the reader builds a product's image address from this base and its
  // id: 101 gives ".../files/images/products/101.jpg".
  void SetUp() override { api.productImageBaseUrl = "https://img.example"; }
  // Reads a document of one product and hands that product back. Each call must replace the
  // previous list, or the size check fails on the second call within a test. The check is EXPECT
  // because ASSERT cannot be used in a function that returns a value; the null return covers the
  // empty list. The shared pointer keeps an earlier product alive after the next read.
  std::shared_ptr<Product> ReadOne(const std::string& element) {
    api.CreateProducts(Doc("products", element));
    EXPECT_EQ(api.allProducts.size(), 1u);
    return api.allProducts.empty() ? nullptr : api.allProducts[0];
  }
};

TEST_F(ReaderTest, NumbersMayBeStringsBooleansTextAndAbsentKeysReadAsDefaults) {
  auto p = ReadOne(R"({"id": "101", "name": "Deck", "weight": "1.25", "category": 22.0,
      "sku": 1234, "inventory_level": "x3", "is_compatible": "TRUE", "archived": "no"})");
  EXPECT_EQ(p->id, 101);
  EXPECT_EQ(p->name, "Deck");
  EXPECT_FLOAT_EQ(p->weight, 1.25f);
  // A whole number written with a fraction part, 22.0, still fills an integer field, and the bare
  // number 1234 becomes the text "1234" in the SKU below.
  EXPECT_EQ(p->category, 22);
  EXPECT_EQ(p->sku, "1234");
  EXPECT_EQ(p->inventory_level, 0);  // unreadable number
  EXPECT_TRUE(p->is_compatible);
  EXPECT_TRUE(p->archived);  // any other text counts as true
  EXPECT_EQ(p->primary_image, "https://img.example/files/images/products/101.jpg");

  // An object without a single key is still a product: it is kept in the list with each field at
  // its default.
  auto bare = ReadOne("{}");
  EXPECT_EQ(bare->id, 0);
  EXPECT_EQ(bare->name, "");
  EXPECT_EQ(bare->weight, 0);
  EXPECT_FALSE(bare->is_compatible);
  EXPECT_FALSE(bare->archived);
  EXPECT_TRUE(bare->colors.empty());
  EXPECT_TRUE(bare->options.empty());
  EXPECT_EQ(bare->comp_alg, "");
  // The four optionals are tested for presence, not for amount, so one check fails if any of them
  // was created.
  EXPECT_FALSE(bare->price || bare->prices || bare->discount_price || bare->discount_prices);

  struct Case {
    const char* value;
    bool expected;
  };
  // Each value is raw JSON, so the escaped quotes tell a string from a bare literal. False in any
  // case, the empty string and null read as false; the number 1 and other text such as "x" read as
  // true.
  for (auto c : {Case{"true", true}, Case{"false", false}, Case{"\"False\"", false},
                 Case{"\"\"", false}, Case{"null", false}, Case{"1", true}, Case{"\"x\"", true}})
    EXPECT_EQ(ReadOne(std::string("{\"is_compatible\": ") + c.value + "}")->is_compatible,
              c.expected)
        << c.value;
}

// One odd character or number in one product must not cost the shopper the catalogue.
TEST_F(ReaderTest, ALoneSurrogateOrAHugeNumberKeepsTheRestOfTheCatalogue) {
  engine::LogCapture log;
  api.CreateProducts(Doc("products", R"({"id": 1, "name": "Envy\ud800 Deck", "category": 22},
      {"id": 2, "name": "Fork", "weight": 1e400, "inventory_level": 123456789012345678901},
      {"id": 3, "name": "Bar", "model": "bar\udfff_1", "weight": "inf"},
      {"id": 4, "name": "Grips", "weight": "nan", "inventory_level": "-1e999"})"));
  ASSERT_EQ(api.allProducts.size(), 4u);
  // The odd values must be absorbed in the first pass; this line in the log would mean that the
  // reader had to start over.
  EXPECT_FALSE(log.Contains("Attempting second load!"));
  // Only the surrogate is dropped; the characters on both sides stay, including the space before
  // "Deck".
  EXPECT_EQ(api.allProducts[0]->name, "Envy Deck");
  EXPECT_EQ(api.allProducts[1]->weight, 0.0f);
  // An integer literal too large for int stops at the largest int, while 1e400 in a float field
  // gives 0.
  EXPECT_EQ(api.allProducts[1]->inventory_level, 2147483647);
  EXPECT_EQ(api.allProducts[2]->assetBundle, "bar_1");
  // "inf" and "nan" are texts that common number parsers accept, so the reader has to turn them
  // into 0 itself. Otherwise a weight that is not finite would spread into every sum made with it.
  for (int i : {2, 3}) EXPECT_EQ(api.allProducts[i]->weight, 0.0f) << i;
  // Unlike the bare literal of product 2, an overflowing number inside a string counts as
  // unreadable and gives 0, not the smallest int.
  EXPECT_EQ(api.allProducts[3]->inventory_level, 0);
}

TEST_F(ReaderTest, BrandMembersAreTakenOnlyWhenPresent) {
  auto both = ReadOne(R"({"brand": {"id": "7", "name": "Envy"}})");
  EXPECT_EQ(both->brand_id, 7);
  EXPECT_EQ(both->brand_name, "Envy");
  // With "name" left out, the brand name keeps its empty default while the id is still taken.
  auto idOnly = ReadOne(R"({"brand": {"id": 8}})");
  EXPECT_EQ(idOnly->brand_id, 8);
  EXPECT_EQ(idOnly->brand_name, "");
}

// Only an array holds products: an object or a number under "products" gives none.
TEST_F(ReaderTest, ProductsOnlyFromAnArray) {
  for (const char* doc : {R"({"products": {"a": {"id": 1}, "b": {"id": 2}}})", R"({"products": 5})",
                          R"({"products": []})"}) {
    api.CreateProducts(doc);
    EXPECT_TRUE(api.allProducts.empty()) << doc;
  }
}

// A catalogue large enough to be read in runs on several threads comes out as one read in
// document order would give it: every record in its place, each category's colours in the
// order first met, the log lines of products with two variant options in document order.
TEST_F(ReaderTest, ALargeCatalogueReadsInDocumentOrder) {
  // 40000 products in blocks of 1000 give 40 colours. Every 4999th product carries two options,
  // which makes 8 such products (4999 to 39992), and as 4999 is no multiple of the block size they
  // fall at different places within their blocks.
  constexpr int kProducts = 40000, kBlock = 1000, kLogEvery = 4999;
  std::string elements;
  std::vector<std::string> expectedLog;
  int sellable = 0;
  // Ids start at 1, so the product with id n belongs at index n - 1. The block number counts down:
  // id 1 gives 39999 / 1000 = 39, id 1000 still 39, id 1001 gives 38 and id 40000 gives 0.
  for (int id = 1; id <= kProducts; ++id) {
    // Colours first met from C39 down to C0: the order spans every run.
    const std::string colour = "C" + std::to_string((kProducts - id) / kBlock);
    // The colour field is a JSON string that itself holds quotes, hence the doubled escaping: the
    // reader sees [ "C39" ] as text. Odd ids go to category 22 and even ones to 23, so both
    // categories meet all 40 colours in the same order.
    elements += (id > 1 ? ",{\"id\": " : "{\"id\": ") + std::to_string(id) + ", \"name\": \"P" +
                std::to_string(id) + "\", \"category\": " + (id % 2 ? "22" : "23") +
                ", \"fields\": {\"Colour\": \"[ \\\"" + colour + "\\\" ]\"}, \"options\": [";
    if (id % kLogEvery == 0) {
      // Both SKUs are longer than five characters, so both options get marked. The character after
      // the dash tells the first option, which needs no comma before it.
      for (const char* option : {"-a", "-b"})
        elements += std::string(option[1] == 'a' ? "" : ",") + "{\"name\": \"O" +
                    std::to_string(id) + option + "\", \"values\": [{\"sku\": \"SKU-" +
                    std::to_string(id) + option + "\"}]}";
      // Only the second marked option of a product has its name logged, so "-b" is expected and
      // "-a" is not.
      expectedLog.push_back("O" + std::to_string(id) + "-b");
      sellable += 2;
    }
    elements += "]}";
  }
  engine::LogCapture log;
  api.CreateProducts(Doc("products", elements));

  ASSERT_EQ(api.allProducts.size(), static_cast<size_t>(kProducts));
  int misplaced = 0;
  for (int i = 0; i < kProducts; ++i) {
    const Product& p = *api.allProducts[i];
    // The whole condition is one bool, so a wrong record adds 1 however many of its fields differ.
    // Counting keeps a shifted catalogue from printing tens of thousands of failures.
    misplaced += p.id != i + 1 || p.name != "P" + std::to_string(i + 1) || p.colors.size() != 1 ||
                 p.category != ((i + 1) % 2 ? 22 : 23);
  }
  EXPECT_EQ(misplaced, 0);
  std::vector<std::string> firstMet;
  // From C39 down to C0, the order in which the loop above hands out the colours. Lists merged in
  // the order the threads finish would differ from it.
  for (int k = kProducts / kBlock - 1; k >= 0; --k) firstMet.push_back("C" + std::to_string(k));
  EXPECT_EQ(api.allColors[22], firstMet);
  EXPECT_EQ(api.allColors[23], firstMet);
  std::vector<std::string> optionLines;
  // Only texts that begin with "O" are kept, which picks out the option names and leaves aside the
  // summary lines.
  for (const std::string& line : log.Texts())
    if (line.rfind("O", 0) == 0) optionLines.push_back(line);
  EXPECT_EQ(optionLines, expectedLog);
  // Eight products with two sellable values each make 16; a counter kept per run has to be added
  // up over all runs.
  EXPECT_TRUE(log.Contains("diffSkuCounter: " + std::to_string(sellable)));
}

TEST_F(ReaderTest, ColoursFromTheBracketedTextWithCoreColourForWheels) {
  struct Case {
    const char* element;
    std::vector<std::string> colours;
  };
  // Category 42 takes its colours from "Core Colour" alone: with only "Colour" present the list is
  // empty. The bracket cases fit one pass that removes each "[ " followed by one pass that removes
  // each " ]", with no repeat. "[[  ] ]" first becomes "[ ] ]" and then "["; a repeated first pass
  // would also have taken the new "[ ". In "[ [ ] ]x" the first pass takes both openings and
  // leaves "] ]x", from which the second makes "]x".
  const Case cases[] = {
      {R"({"category": 22, "fields": {"Colour": "[ \"Black\", \"Blue\" ]"}})", {"Black", "Blue"}},
      {R"({"category": 22, "fields": {"Colour": ""}})", {}},
      {R"({"category": 22, "fields": {}})", {}},
      {R"({"category": 42, "fields": {"Colour": "[ \"Black\" ]"}})", {}},
      {R"({"category": 42, "fields": {"Colour": "[ \"Black\" ]", "Core Colour": "[ \"Gold\" ]"}})",
       {"Gold"}},
      {R"({"category": 22, "fields": {"Colour": "[ \"Black\", , \"Red\" ]"}})",
       {"Black", "", "Red"}},
      // Brackets and spaces that run together: each marker goes where a removal leaves one.
      {R"({"category": 22, "fields": {"Colour": "[[  ] ]"}})", {"["}},
      {R"({"category": 22, "fields": {"Colour": "[ [ \"A\" ] ]"}})", {"A"}},
      {R"({"category": 22, "fields": {"Colour": "[ [ ] ]x"}})", {"]x"}},
      {R"({"category": 22, "fields": {"Colour": "x[  [ y"}})", {"x y"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadOne(c.element)->colors, c.colours) << c.element;
}

TEST_F(ReaderTest, AllColorsListsEachColourOncePerCategoryAndIsNeverCleared) {
  api.CreateProducts(Doc("products", R"(
      {"id": 1, "category": 22, "fields": {"Colour": "[ \"Black\", \"Blue\" ]"}},
      {"id": 2, "category": 22, "fields": {"Colour": "[ \"Blue\", \"Black\" ]"}},
      {"id": 3, "category": 23, "fields": {"Colour": "[ \"Blue\" ]"}})"));
  // Product 2 names the same colours in reverse and changes nothing: the first meeting fixes the
  // order.
  EXPECT_EQ(api.allColors[22], (std::vector<std::string>{"Black", "Blue"}));
  EXPECT_EQ(api.allColors[23], (std::vector<std::string>{"Blue"}));
  // A second read replaces the products but adds to the colours: "Red" goes to the end and "Blue",
  // already listed, is skipped.
  api.CreateProducts(Doc(
      "products", R"({"id": 4, "category": 22, "fields": {"Colour": "[ \"Red\", \"Blue\" ]"}})"));
  EXPECT_EQ(api.allColors[22], (std::vector<std::string>{"Black", "Blue", "Red"}));
  api.CreateColors(23, "blue");  // exact comparison: a different text
  EXPECT_EQ(api.allColors[23], (std::vector<std::string>{"Blue", "blue"}));
}

TEST_F(ReaderTest, CompatibilityClassIsLowerCased) {
  EXPECT_EQ(ReadOne(R"({"fields": {"Compatibility Algorithm": "Fork 3"}})")->comp_alg, "fork 3");
  // The accented capital must change too, which a conversion limited to ASCII letters would leave
  // as it is.
  EXPECT_EQ(ReadOne(R"({"fields": {"Compatibility Algorithm": "ÉCLAT 2"}})")->comp_alg, "éclat 2");
}

TEST_F(ReaderTest, ASkuLongerThanFiveCharactersMarksItsOptionAndCountsOnce) {
  engine::LogCapture log;
  // Five characters are not enough and six are, so "12345" does not count and "123456" does. One
  // long SKU marks the whole option.
  auto p = ReadOne(R"({"options": [{"id": 1, "name": "Colour", "values": [
      {"id": 11, "name": "Black", "sku": "12345", "inventory_level": "2"},
      {"id": 12, "name": "Blue", "sku": "123456"}]}]})");
  ASSERT_EQ(p->options.size(), 1u);
  // The mark refers to the very object in the options list, not to a copy of it.
  EXPECT_EQ(p->colorSizeOption, p->options[0]);
  ASSERT_EQ(p->options[0]->values.size(), 2u);
  EXPECT_EQ(p->options[0]->values[0]->inventory_level, 2);
  // The counter goes up per value with a long SKU, not per option or per product.
  EXPECT_TRUE(log.Contains("diffSkuCounter: 1"));
  EXPECT_TRUE(log.Contains("ALL PRODUCTS: 1"));

  // The option itself is kept although nothing marks it; only colorSizeOption stays null.
  auto none = ReadOne(R"({"options": [{"id": 1, "name": "Size", "values": [{"sku": "12345"}]}]})");
  EXPECT_EQ(none->colorSizeOption, nullptr);
  EXPECT_EQ(none->options.size(), 1u);
}

TEST_F(ReaderTest, TheLastMarkedOptionWinsAndFromTheSecondOnItsNameIsLogged) {
  engine::LogCapture log;
  // The SKU "null" is ordinary text of four characters, too short to mark its option, so "Size" is
  // the second marked option although it is the third in the list.
  auto p = ReadOne(R"({"options": [
      {"id": 1, "name": "Colour", "values": [{"sku": "COL-BLACK"}]},
      {"id": 2, "name": "Unmarked", "values": [{"sku": "null"}]},
      {"id": 3, "name": "Size", "values": [{"sku": "SIZE-110"}, {"sku": "SIZE-120"}]}]})");
  ASSERT_EQ(p->options.size(), 3u);
  EXPECT_EQ(p->colorSizeOption, p->options[2]);
  EXPECT_TRUE(log.Contains("Size"));
  // The first marked option is replaced without a word in the log; only the name of the one that
  // replaces it is written.
  EXPECT_FALSE(log.Contains("Colour"));
  // COL-BLACK, SIZE-110 and SIZE-120 are counted, those of the replaced option included.
  EXPECT_TRUE(log.Contains("diffSkuCounter: 3"));
}

TEST_F(ReaderTest, ModelGivesTheBundleNameWithFakeMeaningNoModel) {
  struct Case {
    const char* element;
    bool hasModel;
    const char* bundle;
    const char* asset;
  };
  // An empty model still sets the asset name to "product", while an absent key leaves both names
  // empty. "fake" clears hasModel but stays as the bundle name. The control character, the
  // zero-width space and the byte order mark are removed from the name, since they would make it
  // differ from the bundle's real name without being seen.
  const Case cases[] = {
      {R"({"model": "apex_deck"})", true, "apex_deck", "product"},
      {R"({"model": "fake"})", false, "fake", "product"},
      {R"({"model": ""})", false, "", "product"},
      {R"({"model": "deck\u0007_\u200bblue\ufeff"})", true, "deck_blue", "product"},
      {R"({})", false, "", ""},
  };
  for (const Case& c : cases) {
    auto p = ReadOne(c.element);
    EXPECT_EQ(p->hasModel, c.hasModel) << c.element;
    EXPECT_EQ(p->assetBundle, c.bundle) << c.element;
    EXPECT_EQ(p->assetName, c.asset) << c.element;
    EXPECT_EQ(p->model, "") << c.element;  // never filled by the reader
  }
}

TEST_F(ReaderTest, PricesAreReadOnlyFromEntriesLongerThanTenCharacters) {
  // The extra members are pasted in behind the SKU, so each text must start with a comma or be
  // empty. The returned value is shared, so it outlives the product that the next read replaces.
  auto valueOf = [this](const std::string& members) {
    auto p = ReadOne(R"({"options": [{"values": [{"sku": "ABCDEF")" + members + "}]}]}");
    return p->options.at(0)->values.at(0);
  };
  // Written without spaces, the longest of these entries, {"x":1}, has 7 characters, below the
  // limit that a real price always passes.
  for (const char* shortEntry :
       {"", R"(, "price": {})", R"(, "price": null)", R"(, "price": {"x": 1})", R"(, "prices": [])",
        R"(, "prices": null)"}) {
    auto v = valueOf(shortEntry);
    EXPECT_FALSE(v->price.has_value()) << shortEntry;
    EXPECT_FALSE(v->prices.has_value()) << shortEntry;
  }
  auto v = valueOf(R"(, "price": {"amount": "19.5", "currency_code": "AUD", "currency_token": "$"},
      "prices": [{"amount": 19.5, "currency_token": "$", "currency_code": "AUD"},
                 {"currency_code": "USD", "amount": 13}])");
  ASSERT_TRUE(v->price.has_value());
  EXPECT_FLOAT_EQ(v->price->amount, 19.5f);  // lenient: a number in a string
  EXPECT_EQ(v->price->currency_code, "AUD");
  EXPECT_EQ(v->price->currency_token, "$");
  ASSERT_TRUE(v->prices.has_value());
  ASSERT_EQ(v->prices->size(), 2u);
  EXPECT_EQ((*v->prices)[1].currency_code, "USD");
  EXPECT_EQ((*v->prices)[1].amount, 13);

  // A "prices" entry that is not an array cannot be read: prices stay absent.
  auto notArray = valueOf(R"(, "prices": {"amount": 19.5, "currency_code": "AUD"})");
  // The entry is longer than ten characters, so it is its type and not its length that rules it
  // out.
  EXPECT_FALSE(notArray->prices.has_value());
}

// "prices" is read as the record serialiser reads an array of records: strict types, the
// first of repeated keys, a default price for an element that is no object.
TEST_F(ReaderTest, PricesReadAsJsonHelperReadsThem) {
  // Every list is longer than ten characters, so the length rule does not hide a difference. 1e39
  // and -1e39 lie beyond the range of a float, about 3.4e38, and "AMOUNT" checks how the case of a
  // key is treated.
  const char* lists[] = {
      R"([{"amount": "19.5", "currency_code": 5, "currency_token": true}])",
      R"([{"amount": 1, "amount": 2, "currency_code": "A", "currency_code": "B"}])",
      R"([7, "x", null, {"amount": 1e39}, {"amount": -1e39}])",
      R"([{"amount": null, "currency_token": "\u20ac"}, [], {"AMOUNT": 3}])",
      R"([{"currency_token": "$", "amount": 12.25, "currency_code": "AUD"}])",
  };
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    // The expected prices come from the serialiser itself, so the two readers are held to each
    // other and not to numbers written down here.
    auto expected = JsonHelper::getJsonArray<ProductPrice>(std::string_view(list));
    ASSERT_TRUE(expected);
    auto p = ReadOne(std::string(R"({"options": [{"values": [{"prices": )") + list + "}]}]}");
    const auto& got = p->options.at(0)->values.at(0)->prices;
    ASSERT_TRUE(got);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(got->size(), expected->size());
    for (size_t i = 0; i < got->size(); ++i) {
      EXPECT_EQ((*got)[i].amount, (*expected)[i].amount) << i;
      EXPECT_EQ((*got)[i].currency_code, (*expected)[i].currency_code) << i;
      EXPECT_EQ((*got)[i].currency_token, (*expected)[i].currency_token) << i;
    }
  }
}

TEST_F(ReaderTest, TheTenCharacterRuleCountsTheEntrysCompactJsonText) {
  // Entries around the limit; the rule must agree with the length of the written text.
  const char* entries[] = {R"({"a":12345})",
                           R"({"a":1234})",
                           R"({ "a" : 1234 })",
                           R"([1,2,3,4,5])",
                           R"([1,2,3,45])",
                           R"("abcdefghi")",
                           R"("abcdefgh")",
                           R"("a\"b\\cdef")",
                           R"("a\u0001bc")",
                           R"({"\n":[{}]})",
                           R"({"ab":[{},{}]})",
                           R"(12345678901)",
                           R"(1234567890)",
                           R"([true,false])",
                           R"([null,null,1])",
                           R"({"é":"ü"})",
                           R"({"x":"\u00e9\u00e9\u00e9"})"};
  for (const char* entry : entries) {
    auto parsed = engine::JsonDocument::Parse(entry);
    ASSERT_TRUE(parsed) << entry;
    // The JSON writer gives the reference length, so a change in how it escapes text moves the
    // expectation with it. The limit is exclusive: exactly 10 characters is too short.
    bool expected = parsed->root().ToJson().size() > 10;
    auto p = ReadOne(std::string(R"({"options": [{"values": [{"price": )") + entry +
                     R"(, "prices": )" + entry + "}]}]}");
    auto& value = *p->options.at(0)->values.at(0);
    // Length alone decides whether "price" exists, even for an array or a bare number; "prices"
    // must be an array as well.
    EXPECT_EQ(value.price.has_value(), expected) << entry;
    EXPECT_EQ(value.prices.has_value(), expected && parsed->root().IsArray()) << entry;
  }
}

TEST_F(ReaderTest, CategoriesSkipCompleteScootersAndBrandsKeepEverything) {
  engine::LogCapture log;
  api.CreateCategories(Doc("categories", R"(
      {"id": 22, "parent_id": "0", "name": "Decks", "type": 2, "order": "3"},
      {"id": 19, "name": "Complete Scooters", "order": 0},
      {"id": 23, "name": "Forks", "order": 1})"));
  ASSERT_EQ(api.allCategories.size(), 2u);
  // Document order is kept: Decks with order 3 stays before Forks with order 1.
  EXPECT_EQ(api.allCategories[0]->id, 22);
  EXPECT_EQ(api.allCategories[0]->order, 3);
  EXPECT_EQ(api.allCategories[0]->type, 2);
  EXPECT_EQ(api.allCategories[1]->name, "Forks");
  // The skipped category is unknown to the lookups as well: a null pointer from one, the text
  // "Unknown" from the other.
  EXPECT_EQ(api.GetCategory(19), nullptr);
  EXPECT_EQ(api.GetCategoryName(19), "Unknown");
  EXPECT_EQ(api.GetCategoryName(23), "Forks");
  EXPECT_TRUE(log.Contains("ALL CATEGORIES: 2"));

  api.CreateBrands(Doc("brands", R"({"id": 1, "name": "Apex"}, {"id": "2", "name": "Blunt"})"));
  ASSERT_EQ(api.allBrands.size(), 2u);
  EXPECT_TRUE(log.Contains("ALL BRANDS: 2"));
  EXPECT_EQ(api.GetBrand(2)->name, "Blunt");
  // An unknown brand gives a placeholder and not null, unlike an unknown category. The placeholder
  // must not join the list, hence the size check after it.
  auto unknown = api.GetBrand(5);
  EXPECT_EQ(unknown->id, 0);
  EXPECT_EQ(unknown->name, "Unknown Brand");
  EXPECT_EQ(api.allBrands.size(), 2u);
  EXPECT_EQ(api.GetBrandName(1), "Apex");
  // Emptied so that the single line counted below can only come from the name lookup, which gives
  // an empty text and a warning, not the placeholder's name.
  log.Clear();
  EXPECT_EQ(api.GetBrandName(5), "");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::Log::Level::Warning);
  EXPECT_EQ(log.Lines()[0].text, "UNKNOWN BRAND");
}

TEST_F(ReaderTest, CategoryListsAreStableCultureAwareNameSortsAndLeaveOutCompletes) {
  // The sort follows the process-wide locale, so it is fixed here to keep the order from depending
  // on the machine.
  engine::Collation::SetLocale("en");
  api.CreateProducts(Doc("products", R"(
      {"id": 1, "name": "beta", "category": 22}, {"id": 2, "name": "Alpha", "category": 22},
      {"id": 3, "name": "alpha", "category": 22}, {"id": 4, "name": "Beta", "category": 22},
      {"id": 5, "name": "alpha", "category": 22}, {"id": 6, "name": "Zed", "category": 44},
      {"id": 7, "name": "Complete", "category": 19}, {"id": 8, "name": "Tape", "category": 49})"));
  // Capture starts after the read, so only the summary of the list building is looked at.
  engine::LogCapture log;
  api.BuildCategoryLists();
  std::vector<int> decks;
  for (auto& p : api.allDecks) decks.push_back(p->id);
  // Case only breaks ties between otherwise equal words; equal names keep document order.
  EXPECT_EQ(decks, (std::vector<int>{3, 5, 2, 1, 4}));
  EXPECT_EQ(api.allCompression.size(), 1u);
  EXPECT_EQ(api.allGriptapes.size(), 1u);
  // Building the lists takes nothing out of the full list, the complete scooter included.
  EXPECT_EQ(api.allProducts.size(), 8u);
  size_t inLists = api.allDecks.size() + api.allForks.size() + api.allWheels.size() +
                   api.allGrips.size() + api.allClamps.size() + api.allCompression.size() +
                   api.allHandlebars.size() + api.allHeadsets.size() + api.allGriptapes.size();
  EXPECT_EQ(inLists, 7u);  // the complete scooter is in none
  EXPECT_TRUE(log.Contains(
      "Decks: 5\nHeadsets: 0\nForks: 0\nBars: 0\nClamps: 0\nGrips: 0\nWheels: 0\nGriptapes: "
      "1\nCompression: 1\n"));
}

TEST_F(ReaderTest, IndexLookupsFollowTheSortedListsAndCompressionGivesZero) {
  engine::Collation::SetLocale("en");
  api.CreateProducts(Doc("products", R"(
      {"id": 10, "name": "B deck", "category": 22}, {"id": 11, "name": "A deck", "category": 22},
      {"id": 20, "name": "fork", "category": 23}, {"id": 40, "name": "B comp", "category": 44},
      {"id": 41, "name": "A comp", "category": 44}, {"id": 50, "name": "bar", "category": 43},
      {"id": 90, "name": "complete", "category": 19})"));
  api.BuildCategoryLists();
  // The index is the place after sorting: "A deck" (11) comes before "B deck" (10) although it was
  // read later.
  EXPECT_EQ(api.GetDeckIndex(11), 0);
  EXPECT_EQ(api.GetDeckIndex(10), 1);
  EXPECT_EQ(api.GetDeckIndex(20), -1);
  EXPECT_EQ(api.GetCompressionIndex(40), 1);
  EXPECT_EQ(api.GetHandlebarIndex(50), 0);
  struct Case {
    int product, category, expected;
  };
  // In a category with its own lookup a product that is not there gives -1, as for 10 in 23.
  // Compression (44), completes (19) and an unknown category (77) give 0 whatever the product: 40
  // gets 0 here although its place in the compression list is 1. A caller therefore cannot take 0
  // as proof that the product is in the category.
  for (auto c :
       {Case{10, 22, 1}, Case{11, 22, 0}, Case{20, 23, 0}, Case{50, 43, 0}, Case{40, 44, 0},
        Case{90, 19, 0}, Case{10, 23, -1}, Case{10, 77, 0}, Case{999, 22, -1}})
    EXPECT_EQ(api.GetProductFromCategoryIndex(c.product, c.category), c.expected)
        << c.product << " in " << c.category;
  EXPECT_NE(api.GetProduct(40), nullptr);
  EXPECT_EQ(api.GetProduct(12345), nullptr);
}

TEST_F(ReaderTest, OptionIndexByExactValueName) {
  auto p = ReadOne(R"({"options": [{"values": [{"name": "Black", "sku": "BLACK-1"},
      {"name": "Blue", "sku": "BLUE-1"}, {"name": "Blue", "sku": "BLUE-2"}]}]})");
  // Two values are called "Blue"; the first one, at index 1, is found.
  EXPECT_EQ(ServerAPI::GetProductOptionIndex(*p, "Blue"), 1);
  EXPECT_EQ(ServerAPI::GetProductOptionIndex(*p, "blue"), -1);
  // A product without options has nothing to search and gives -1 like an unmatched name.
  Product plain;
  EXPECT_EQ(ServerAPI::GetProductOptionIndex(plain, "Blue"), -1);
}

TEST_F(ReaderTest, DebugLogOfColoursNamesTheCategory) {
  api.CreateCategories(Doc("categories", R"({"id": 22, "name": "Decks"})"));
  // Colours can be added without reading a product; the category has to be read first, as its name
  // heads the line.
  api.CreateColors(22, "Black");
  api.CreateColors(22, "Blue");
  engine::LogCapture log;
  api.DebugLogColorFilterOptions();
  // The separator follows every colour, the last one too.
  EXPECT_TRUE(log.Contains("Decks: Black, Blue, "));
}

}  // namespace
}  // namespace scooter
