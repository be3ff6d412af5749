/*
 * Tests the sheet splitting, the three fill steps, the JSON saving and the key pairs of the
 * parser. The fixture builds a scene with a ready catalogue and points the parser at that scene's
 * data folder, where tests write small sheets and read back the saved files. A second fixture
 * swaps in the real content and compares a whole sheet with the stored catalogue.
 */
#include "tools/CompleteScooterParser.h"

#include <gtest/gtest.h>

#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace scooter {
namespace {

using engine::Files;

// The constructor argument chooses the catalogue content, which lets a derived fixture load
// another folder. The parser is created by the scene and held here as a plain pointer.
struct ParserTest : ::testing::Test {
  explicit ParserTest(const std::string& content = CATALOGUE_TESTDATA) : t(content) {}
  testing::TestControllers t;
  CompleteScooterParser* parser = nullptr;
  void SetUp() override {
    // Steps at most 600 frames of 1/60 second, ten seconds of scene time, for the catalogue to
    // become ready. The assertion after the loop stops the test if it never does.
    for (int i = 0; i < 600 && !t.api->IsReady(); ++i) t.scene.Step(1.0f / 60);
    ASSERT_TRUE(t.api->IsReady());
    parser = t.scene.CreateNode("Parser")->AddComponent<CompleteScooterParser>();
    // The trailing slash is needed because the parser joins folder and file name by plain
    // concatenation.
    parser->path = t.data.path + "/";
  }
  void WriteSheet(const std::string& text) {
    ASSERT_TRUE(Files::WriteAllBytes(parser->path + parser->filename, text));
  }
};

// A row of the retailer's export: `cells` set over a row of the right length.
std::string Row(std::vector<std::pair<int, std::string>> cells, int length = 73) {
  // Cells that are not given stay empty. A given index must be below `length`, as nothing checks
  // it. 73 cells are just enough for ReadSheetRow, which the row of 72 below shows.
  std::vector<std::string> row(length);
  for (auto& [i, v] : cells) row[i] = v;
  std::string line;
  for (size_t i = 0; i < row.size(); ++i) line += (i ? "\t" : "") + row[i];
  return line;
}
// A complete scooter with the first six parts named.
std::string Scooter(int id, const std::string& name, std::string firstPartName = "Pro Deck") {
  // Cell 1 is the name, 2 the SKU and 3 the id. The six part names stand in cells 5, 14, 21, 28,
  // 38 and 47, so an empty `firstPartName` spoils only the first of them.
  return Row({{1, name},
              {2, "SKU-" + std::to_string(id)},
              {3, std::to_string(id)},
              {5, firstPartName},
              {8, "101"},
              {9, "Yes"},
              {14, "Apex Fork"},
              {17, "201"},
              {21, "Wheels"},
              {28, "Bar"},
              {38, "Clamp"},
              {47, "Headset"}});
}

// Each case is compared as a whole, so an extra row or a lost empty cell fails it. `what` names
// the failing case in the output.
TEST_F(ParserTest, TrickyLinesSplitIntoTheirCells) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"plain", "a\tb\nc", {{"a", "b"}, {"c"}}},
      {"Windows line ends", "a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"old Mac line ends", "a\rb", {{"a"}, {"b"}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a\tb",
       {{"a", "b"}}},
      {"empty cells", "\t\ta\t", {{"", "", "a", ""}}},
      {"blank line", "a\n\nb", {{"a"}, {""}, {"b"}}},
      {"quotes stay in cells", "\"x\ty\"\tz", {{"\"x", "y\"", "z"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompleteScooterParser::SplitSheet(c.text), c.rows) << c.what;
}

// Of the eight rows only 901, 904 and 905 remain. The heading is long enough but has no positive
// number as its id, and the notes line is a single cell.
TEST_F(ParserTest, OnlyRowsWithAnIdAndSixNamedPartsBecomeCompleteScooters) {
  WriteSheet("\xEF\xBB\xBF" + Row({{1, "Complete"}, {3, "Commerce ID"}, {5, "Deck"}}) + "\r\n" +
             Scooter(901, "Kept") + "\r\n" +                 //
             Scooter(902, "No deck name", "") + "\r\n" +     // first part unnamed
             Scooter(0, "Id zero") + "\r\n" +                //
             Row({{1, "Short"}, {3, "903"}}, 72) + "\r\n" +  // a cell too few
             "notes\r\n" +                                   //
             Scooter(904, "Extra columns") + "\tmore\tcells\r\n" +
             Scooter(905, "Quoted", "\"Pro Deck\"") + "\r\n");
  // The rows keep the sheet's order, which is why the checks below can go by index.
  parser->CompletesFromSheet();
  ASSERT_EQ(parser->completes.size(), 3u);
  EXPECT_EQ(parser->completes[0].name, "Kept");
  EXPECT_EQ(parser->completes[0].bcid, 901);
  EXPECT_EQ(parser->completes[0].parts[0].model_path, "apex_pro_deck");
  EXPECT_EQ(parser->completes[0].parts[7].name, "");  // the last two may be unnamed
  EXPECT_EQ(parser->completes[1].name, "Extra columns");
  EXPECT_EQ(parser->completes[1].parts[7].comment, "");  // cell 72, not the extra ones
  // The sheet has this name in quotation marks. SplitSheet leaves them in the cell, so they are
  // removed while the row is read.
  EXPECT_EQ(parser->completes[2].parts[0].name, "Pro Deck");
  EXPECT_EQ(parser->completes[2].parts[7].comment, "");  // no "\r" left on the last cell
}

TEST_F(ParserTest, AMissingSheetIsLoggedAndLeavesNoScooters) {
  // A first good load puts one scooter in the list; only then does an empty list afterwards show
  // that the failed load cleared it.
  WriteSheet(Scooter(901, "Kept") + "\n");
  parser->CompletesFromSheet();
  ASSERT_EQ(parser->completes.size(), 1u);
  // Created just before the failing call so that the message is captured.
  engine::LogCapture log;
  parser->filename = "none.txt";
  parser->CompletesFromSheet();
  EXPECT_TRUE(parser->completes.empty());
  EXPECT_TRUE(log.Contains("File not found"));
}

// The second save leaves the first object in place, so the file then holds two JSON objects in a
// row and is compared as text instead of being parsed.
TEST_F(ParserTest, SavingAppendsOneJsonObjectPerSave) {
  parser->SaveToJSON();
  EXPECT_EQ(*Files::ReadAllBytes(parser->path + "completes_3.json"), R"({"completes":[]})");
  WriteSheet(Scooter(901, "A") + "\n" + Scooter(902, "B") + "\n");
  parser->CompletesFromSheet();
  parser->SaveToJSON();
  auto text = *Files::ReadAllBytes(parser->path + "completes_3.json");
  // rfind with position 0 tests only the start of the text, which makes it a prefix check.
  ASSERT_EQ(
      text.rfind(R"({"completes":[]}{"completes":[{"name":"A","sku":"SKU-901","bcid":901,)", 0), 0u)
      << text;
  EXPECT_NE(text.find(R"(]},{"name":"B")"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 3), "}]}");

  parser->CollectProducts();
  parser->SaveProductsToJSON();
  auto products = *Files::ReadAllBytes(parser->path + "products.json");
  EXPECT_EQ(products.rfind(R"({"products":[{"product_bc_id":)", 0), 0u) << products;
  // This file has been saved once only, so it is a single object and can be parsed.
  auto doc = engine::JsonDocument::Parse(products);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root()["products"].Elements().size(), t.api->allProducts.size());
}

// Each pair must change its own list and leave the other alone, which is checked after every
// press.
TEST_F(ParserTest, KeyPairsPressedInTheSameFrameRunTheirStep) {
  WriteSheet(Scooter(901, "A") + "\n");
  // The step after the release lets the keys come up, so that a key shared by two pairs, such as S
  // or P, counts as newly pressed the next time.
  auto press = [&](engine::KeyCode a, engine::KeyCode b) {
    engine::Input::FeedKey(a, true);
    engine::Input::FeedKey(b, true);
    t.scene.Step(1.0f / 60);
    engine::Input::FeedKey(a, false);
    engine::Input::FeedKey(b, false);
    t.scene.Step(1.0f / 60);
  };
  press(engine::KeyCode::M, engine::KeyCode::P);
  ASSERT_EQ(parser->completes.size(), 1u);
  EXPECT_TRUE(parser->parts.empty());
  press(engine::KeyCode::S, engine::KeyCode::P);
  EXPECT_EQ(parser->parts.size(), t.api->allProducts.size());
  EXPECT_EQ(parser->completes.size(), 1u);  // untouched
  // C and S: the library list, empty before anything is loaded from the server.
  press(engine::KeyCode::C, engine::KeyCode::S);
  EXPECT_TRUE(parser->completes.empty());
  // One key of a pair alone does nothing.
  engine::Input::FeedKey(engine::KeyCode::M, true);
  // M and P go down in different frames here. The sheet with one scooter is still on disk, so a
  // run by mistake would show as a list of one.
  t.scene.Step(1.0f / 60);
  engine::Input::FeedKey(engine::KeyCode::M, false);
  engine::Input::FeedKey(engine::KeyCode::P, true);
  t.scene.Step(1.0f / 60);
  engine::Input::FeedKey(engine::KeyCode::P, false);
  t.scene.Step(1.0f / 60);
  EXPECT_TRUE(parser->completes.empty());
}

// The list is set directly on the API, so no server is involved. The build names products 101 and
// 201, and the scooter gets one part for each, in that order.
TEST_F(ParserTest, TheLibraryListGivesOneScooterPerBuild) {
  auto build = std::make_shared<Configuration>();
  build->bc_id = 901;
  build->name = "Apex Complete";
  build->product_ids = {101, 201};
  t.api->list_configs_library = {build};
  parser->CompletesFromLibrary();
  ASSERT_EQ(parser->completes.size(), 1u);
  EXPECT_EQ(parser->completes[0].bcid, 901);
  ASSERT_EQ(parser->completes[0].parts.size(), 2u);
  EXPECT_EQ(parser->completes[0].parts[1].name, "Apex Fork");
}

// The content's sheet of complete scooters, as the shop exports it, against the complete
// scooters of the content catalogue.
struct ContentSheetTest : ParserTest {
  // Same setup as the base, but with the real content folder in place of the test catalogue.
  ContentSheetTest() : ParserTest(CONTENT_DIR) {}
};

// Compares every field of every part, so a change to the sheet, to the row reading or to the
// stored JSON shows up here. The counts are asserted first because the loops index both sides
// together.
TEST_F(ContentSheetTest, TheContentSheetGivesTheCataloguesCompleteScooters) {
  parser->path = std::string(CONTENT_DIR) + "/sheets/";
  parser->CompletesFromSheet();
  auto text = Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/completes_3.json");
  ASSERT_TRUE(text);
  auto doc = engine::JsonDocument::Parse(*text);
  ASSERT_TRUE(doc);
  auto expected = doc->root()["completes"].Elements();
  ASSERT_EQ(parser->completes.size(), expected.size());
  size_t completes = 0;
  // The comparison adds 1 for each product in the complete scooter category and 0 for the others.
  for (auto& p : t.api->allProducts) completes += p->category == ServerAPI::COMPLETE_SCOOTER_CAT_ID;
  EXPECT_EQ(parser->completes.size(), completes);
  for (size_t i = 0; i < expected.size(); ++i) {
    const CompleteScooter& got = parser->completes[i];
    const engine::JsonNode& want = expected[i];
    EXPECT_EQ(got.name, want.GetString("name"));
    EXPECT_EQ(got.sku, want.GetString("sku"));
    EXPECT_EQ(got.bcid, want.GetInt("bcid"));
    auto parts = want["parts"].Elements();
    ASSERT_EQ(got.parts.size(), parts.size()) << got.name;
    for (size_t k = 0; k < parts.size(); ++k) {
      const CompletePart& p = got.parts[k];
      const engine::JsonNode& w = parts[k];
      EXPECT_EQ(p.name, w.GetString("name")) << got.name << " part " << k;
      EXPECT_EQ(p.sku, w.GetString("sku")) << got.name << " part " << k;
      EXPECT_EQ(p.bcid, w.GetString("bcid")) << got.name << " part " << k;
      EXPECT_EQ(p.algorithm, w.GetString("algorithm")) << got.name << " part " << k;
      EXPECT_EQ(p.comment, w.GetString("comment")) << got.name << " part " << k;
      EXPECT_EQ(p.model_path, w.GetString("model_path")) << got.name << " part " << k;
      EXPECT_EQ(p.modelled, w.GetBool("modelled")) << got.name << " part " << k;
      EXPECT_EQ(p.existing, w.GetBool("existing")) << got.name << " part " << k;
    }
  }
}

}  // namespace
}  // namespace scooter
