/*
 * Checks complete scooters made from builds and from sheet rows, against the fixture catalogue.
 * The fixture first steps the scene until the catalogue is ready, since parts take their names and
 * model bundles from it. The sheet tests start from a numbered row and overwrite just the cells
 * they are about, so a value read from the wrong column shows its own position. The last test pins
 * the JSON text of the records, including the order of the fields.
 */
#include "assembly/CompleteScooter.h"

#include <gtest/gtest.h>

#include "assembly/ScooterParts.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/reflect/RecordJson.h"

namespace scooter {
namespace {

// The fixture catalogue: 101 "Pro Deck" (bundle apex_pro_deck), 201 "Apex Fork" (no model).
struct CompleteScooterTest : ::testing::Test {
  testing::TestControllers t;
  void SetUp() override {
    // Waits at most 600 steps of 1/60 s, ten seconds of scene time, so a catalogue that does not
    // load fails the assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !t.api->IsReady(); ++i) t.scene.Step(1.0f / 60);
    ASSERT_TRUE(t.api->IsReady());
  }
};

// A sheet row whose every cell names its own position ("c12"), with the parts' cells set.
std::vector<std::string> NumberedRow() {
  std::vector<std::string> cells;
  // The length comes from RequiredCells, 73 cells "c0" to "c72", so the row is exactly as long as
  // ReadSheetRow accepts.
  for (int i = 0; i < CompleteScooter::RequiredCells(); ++i)
    cells.push_back("c" + std::to_string(i));
  return cells;
}

TEST_F(CompleteScooterTest, FromABuildEachProductIdBecomesAPart) {
  Configuration c;
  c.bc_id = 901;
  c.name = "Apex Complete";
  // One id with a model, one without, and one above the limit of 100000 that the catalogue lacks.
  c.product_ids = {101, 201, 123456};
  CompleteScooter s(c);
  EXPECT_EQ(s.bcid, 901);
  EXPECT_EQ(s.name, "Apex Complete");
  // A build carries no SKU to the record, so the field keeps its default.
  EXPECT_EQ(s.sku, "");
  ASSERT_EQ(s.parts.size(), 3u);
  EXPECT_EQ(s.parts[0].name, "Pro Deck");
  EXPECT_EQ(s.parts[0].bcid, "101");
  EXPECT_EQ(s.parts[0].model_path, "apex_pro_deck");
  EXPECT_TRUE(s.parts[0].existing);
  EXPECT_EQ(s.parts[1].name, "Apex Fork");
  EXPECT_EQ(s.parts[1].model_path, "");
  // An id of 100000 or more is never shown; one the catalogue lacks keeps only its id.
  EXPECT_FALSE(s.parts[2].existing);
  EXPECT_EQ(s.parts[2].bcid, "123456");
  EXPECT_EQ(s.parts[2].name, "");
}

TEST_F(CompleteScooterTest, ASheetRowIsReadFromTheCellsOfEachPart) {
  // name, SKU, commerce id, modelled, algorithm, comment of the eight parts.
  const int cells[8][6] = {{5, 7, 8, 9, 12, 13},     {14, 16, 17, 18, 19, 20},
                           {21, 23, 24, 25, 26, 27}, {28, 30, 31, 32, 36, 37},
                           {38, 40, 41, 42, 43, 44}, {47, 49, 50, 51, 53, 54},
                           {55, 57, 58, 59, 61, 63}, {64, 66, 67, 68, 71, 72}};
  auto row = NumberedRow();
  // The numbered text "c3" is not a number and would be read as 0, so the cell gets a real id.
  row[3] = "2001";
  CompleteScooter s;
  ASSERT_TRUE(s.ReadSheetRow(row));
  EXPECT_EQ(s.name, "c1");
  EXPECT_EQ(s.sku, "c2");
  EXPECT_EQ(s.bcid, 2001);
  ASSERT_EQ(s.parts.size(), 8u);
  for (int p = 0; p < 8; ++p) {
    // Turns a column of the table into the text expected there: for the second part, c(1) is cell
    // 16, "c16".
    auto c = [&](int k) { return "c" + std::to_string(cells[p][k]); };
    const CompletePart& part = s.parts[p];
    EXPECT_EQ(part.name, c(0)) << p;
    EXPECT_EQ(part.sku, c(1)) << p;
    EXPECT_EQ(part.bcid, c(2)) << p;
    // The cell holds text such as "c9", and anything but "Yes" counts as not modelled.
    EXPECT_FALSE(part.modelled) << p;
    EXPECT_EQ(part.algorithm, c(4)) << p;
    EXPECT_EQ(part.comment, c(5)) << p;
    EXPECT_EQ(part.color, "") << p;
    EXPECT_FALSE(part.existing) << p;  // neither modelled nor a product with a model
  }
}

// The quoted name loses its outer quotes and keeps the doubled pair inside. "N/A" becomes "null"
// for both SKU and id, while an empty SKU stays empty. "Yes" is matched by exact case, so "yes"
// leaves the part not modelled. Product 201 is found despite the spaces around its id, but has no
// model, so that part does not exist; product 101 exists through its bundle even when the sheet
// says "No".
TEST_F(CompleteScooterTest, SheetCellsFollowTheRulesForNamesSkusIdsAndModels) {
  struct Case {
    const char *name, *sku, *id, *modelled;
    const char *wantName, *wantSku, *wantId, *wantModel;
    bool wantModelled, wantExisting;
  } cases[] = {
      {"Pro Deck", "APX-DECK-BLK", "101", "Yes", "Pro Deck", "APX-DECK-BLK", "101", "apex_pro_deck",
       true, true},
      {"\"Pro \"\"Deck\"\"\"", "N/A", "101", "No", "Pro \"\"Deck", "null", "101", "apex_pro_deck",
       false, true},
      {"Mystery Deck", "X-1", "N/A", "Yes", "Mystery Deck", "X-1", "null", "", true, true},
      {"Mystery Deck", "X-1", "N/A", "yes", "Mystery Deck", "X-1", "null", "", false, false},
      {"Apex Fork", "", " 201 ", "", "Apex Fork", "", " 201 ", "", false, false},
      {"", "", "77", "", "", "", "77", "", false, false},
  };
  for (const Case& c : cases) {
    auto row = NumberedRow();
    // The first part has offset 0, so its cells start at 5: name 5, SKU 7, commerce id 8, modelled
    // 9.
    row[5] = c.name;
    row[7] = c.sku;
    row[8] = c.id;
    row[9] = c.modelled;
    CompleteScooter s;
    ASSERT_TRUE(s.ReadSheetRow(row));
    const CompletePart& p = s.parts[0];
    EXPECT_EQ(p.name, c.wantName) << c.name;
    EXPECT_EQ(p.sku, c.wantSku) << c.name;
    EXPECT_EQ(p.bcid, c.wantId) << c.name;
    EXPECT_EQ(p.model_path, c.wantModel) << c.name;
    EXPECT_EQ(p.modelled, c.wantModelled) << c.name;
    EXPECT_EQ(p.existing, c.wantExisting) << c.name;
  }
}

// Space around the number, a trailing carriage return included, and a sign are accepted. Text with
// a letter in it, empty text and a number too large for int all give 0, so a heading row also
// reads as 0.
TEST_F(CompleteScooterTest, TheCommerceIdIsADecimalNumberOrZero) {
  for (auto [text, want] : std::vector<std::pair<const char*, int>>{{"2001", 2001},
                                                                    {" 2001\r", 2001},
                                                                    {"+7", 7},
                                                                    {"-3", -3},
                                                                    {"20a1", 0},
                                                                    {"", 0},
                                                                    {"99999999999", 0},
                                                                    {"Commerce ID", 0}}) {
    auto row = NumberedRow();
    row[3] = text;
    CompleteScooter s;
    ASSERT_TRUE(s.ReadSheetRow(row));
    EXPECT_EQ(s.bcid, want) << text;
  }
}

TEST_F(CompleteScooterTest, ARowTooShortForTheEightPartsIsNotRead) {
  auto row = NumberedRow();
  // One cell fewer than required, 72, is the longest row that must be refused.
  row.pop_back();
  CompleteScooter s;
  EXPECT_FALSE(s.ReadSheetRow(row));
  // The defaults show that the row was refused before anything was written.
  EXPECT_EQ(s.bcid, -1);
  EXPECT_TRUE(s.parts.empty());
}

TEST_F(CompleteScooterTest, RecordsAreWrittenWithTheirFieldsInOrder) {
  auto deck = t.api->GetProduct(101);
  ScooterParts list;
  list.AddPart(*deck);
  // A part in this list is written with two fields, its product id and its model.
  EXPECT_EQ(engine::RecordJson::Write(list.parts[0]),
            R"({"product_bc_id":101,"model":"apex_pro_deck"})");
  CompleteScooter s;
  s.name = "A";
  // Product 201 has no bundle, yet "existing" is true here because a part made from an id takes it
  // from the id's range.
  s.parts.push_back(CompletePart::FromProductId(201));
  EXPECT_EQ(engine::RecordJson::Write(s),
            R"({"name":"A","sku":"","bcid":-1,"parts":[{"existing":true,"name":"Apex Fork",)"
            R"("color":"","sku":"","modelled":false,"algorithm":"","comment":"","bcid":"201",)"
            R"("model_path":""}]})");
}

}  // namespace
}  // namespace scooter
