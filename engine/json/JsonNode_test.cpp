#include "engine/json/JsonNode.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(JsonNodeTest, LenientNumbers) {
  auto doc = JsonDocument::Parse(
      R"({"n": 12, "f": 1.75, "s": "34", "sf": " 2.5 ", "bad": "12abc", "neg": "-7",
          "obj": {}, "big": 1e30, "t": true})");
  ASSERT_TRUE(doc);
  JsonNode r = doc->root();
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
  };
  Case cases[] = {{"n", 12, 12.0f}, {"f", 1, 1.75f},      {"s", 34, 34.0f},
                  {"sf", 2, 2.5f},  {"bad", 0, 0.0f},     {"neg", -7, -7.0f},
                  {"obj", 0, 0.0f}, {"missing", 0, 0.0f}, {"t", 0, 0.0f}};
  for (auto& c : cases) {
    EXPECT_EQ(r.GetInt(c.key), c.asInt) << c.key;
    EXPECT_FLOAT_EQ(r.GetFloat(c.key), c.asFloat) << c.key;
  }
  EXPECT_EQ(r.GetInt("big"), 2147483647);
}

TEST(JsonNodeTest, LenientBooleans) {
  auto doc = JsonDocument::Parse(
      R"({"t": true, "f": false, "ts": "TRUE", "fs": "False", "empty": "", "other": "yes",
          "zero": 0, "null": null, "obj": {}})");
  ASSERT_TRUE(doc);
  JsonNode r = doc->root();
  struct Case {
    const char* key;
    bool value;
  };
  for (auto c : {Case{"t", true}, Case{"f", false}, Case{"ts", true}, Case{"fs", false},
                 Case{"empty", false}, Case{"other", true}, Case{"zero", true}, Case{"null", false},
                 Case{"missing", false}, Case{"obj", true}})
    EXPECT_EQ(r.GetBool(c.key), c.value) << c.key;
}

TEST(JsonNodeTest, TextsAndStructure) {
  auto doc = JsonDocument::Parse(R"({"a": "x\"y", "n": 5, "d": 2.5, "b": false,
      "arr": [1, "two", {"k": 3}], "o": {"z": 1, "y": 2}})");
  ASSERT_TRUE(doc);
  JsonNode r = doc->root();
  EXPECT_EQ(r.GetString("a"), "x\"y");
  EXPECT_EQ(r.GetString("n"), "5");
  EXPECT_EQ(r.GetString("d"), "2.5");
  EXPECT_EQ(r.GetString("b"), "false");
  EXPECT_EQ(r.GetString("arr"), "");
  EXPECT_EQ(r.GetString("missing"), "");
  JsonNode arr = r["arr"];
  ASSERT_TRUE(arr.IsArray());
  EXPECT_EQ(arr.Size(), 3u);
  EXPECT_EQ(arr.At(2).GetInt("k"), 3);
  EXPECT_FALSE(arr.At(7).valid());
  EXPECT_EQ(r["o"].Keys(), (std::vector<std::string>{"z", "y"}));
  EXPECT_EQ(r["o"].ToJson(), R"({"z":1,"y":2})");
  EXPECT_TRUE(r.Has("n"));
  EXPECT_FALSE(r.Has("nope"));
  EXPECT_FALSE(r["n"]["deeper"].valid());
}

TEST(JsonNodeTest, BrokenTextFailsCleanly) {
  std::string error;
  for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "not json", "{\"a\":1}}"}) {
    EXPECT_EQ(JsonDocument::Parse(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace engine
