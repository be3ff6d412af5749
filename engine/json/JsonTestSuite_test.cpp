// JSONTestSuite's parsing cases through the lenient reader: every y_ file is read, every n_
// file is refused unless the lenient repairs make it one the rules read, no file crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/json/JsonNode.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void Walk(const JsonNode& n, int depth) {
  (void)n.AsInt64();
  (void)n.AsDouble();
  (void)n.AsBool();
  (void)n.AsString();
  (void)n.ToJson();
  if (depth > 600) return;
  for (auto m : n.Members()) Walk(m.value, depth + 1);
  for (JsonNode item : n.Items()) Walk(item, depth + 1);
}

TEST(JsonTestSuite, YesFilesAreReadNoFilesAreRefusedOrMendedByTheLenientRules) {
  const fs::path dir = fs::path(JSON_TESTDATA) / "JSONTestSuite" / "test_parsing";
  int yes = 0, no = 0, either = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    std::ifstream f(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    std::string error;
    auto doc = JsonDocument::Parse(text, &error);
    if (doc) Walk(doc->root(), 0);
    switch (name[0]) {
      case 'y':
        ++yes;
        EXPECT_TRUE(doc) << name << ": " << error;
        break;
      case 'n':
        ++no;
        // Read only when a lenient repair (a character or number the reader cannot hold)
        // made it JSON.
        if (doc) {
          EXPECT_TRUE(RepairJsonText(text)) << name << " was read as it stands";
        }
        break;
      default:
        ++either;
    }
  }
  EXPECT_EQ(yes + no + either, 318);
  EXPECT_EQ(yes, 95);
  EXPECT_EQ(no, 188);
}

// The implementation-defined cases the lenient rules decide: what cannot be held is mended.
TEST(JsonTestSuite, ImplementationDefinedNumbersAndSurrogatesAreRead) {
  const fs::path dir = fs::path(JSON_TESTDATA) / "JSONTestSuite" / "test_parsing";
  for (const char* name :
       {"i_number_huge_exp.json", "i_number_neg_int_huge_exp.json", "i_number_too_big_pos_int.json",
        "i_number_real_pos_overflow.json", "i_string_1st_surrogate_but_2nd_missing.json",
        "i_object_key_lone_2nd_surrogate.json", "i_string_invalid_utf-8.json",
        "i_string_UTF8_surrogate_U+D800.json", "i_string_overlong_sequence_6_bytes.json"}) {
    std::ifstream f(dir / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_TRUE(JsonDocument::Parse(text)) << name;
  }
}

}  // namespace
}  // namespace engine
