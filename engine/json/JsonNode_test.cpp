/*
 * Checks the lenient JSON reader through its public calls: how numbers, booleans and text are
 * read, what is mended in a text that cannot be held as it stands, and what is refused. A typical
 * test parses a literal, then compares values read from the root with a table of expected ones.
 * Tests share no state. Nodes point into memory their document owns, so `doc` stays in scope for
 * as long as nodes taken from it are read.
 */
#include "engine/json/JsonNode.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(JsonNodeTest, LenientNumbers) {
  auto doc = JsonDocument::Parse(
      R"({"n": 12, "f": 1.75, "s": "34", "sf": " 2.5 ", "bad": "12abc", "neg": "-7",
          "obj": {}, "big": 1e30, "t": true})");
  // Parse gives null for refused text, so the test has to stop here, before root() is called
  // through the pointer.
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
  // A number beyond the int range is held at the nearest limit: 1e30 reads as the largest 32-bit
  // int.
  EXPECT_EQ(r.GetInt("big"), 2147483647);
}

// Only false, its word in any letter case, empty text, null and a missing key read false. The
// number 0 therefore reads true, as does an empty object, which differs from what C++ would do
// with a zero.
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
  // "z" comes before "y" because keys keep document order; sorting them would fail here and in the
  // ToJson check below.
  EXPECT_EQ(r["o"].Keys(), (std::vector<std::string>{"z", "y"}));
  EXPECT_EQ(r["o"].ToJson(), R"({"z":1,"y":2})");
  EXPECT_TRUE(r.Has("n"));
  EXPECT_FALSE(r.Has("nope"));
  // A lookup in a number gives an invalid node too, so chained lookups need no check at each step.
  EXPECT_FALSE(r["n"]["deeper"].valid());
}

// The form that writes into a string replaces whatever the string held, for every type.
TEST(JsonNodeTest, AsStringIntoAStringReplacesItsText) {
  auto doc = JsonDocument::Parse(
      R"({"s": "Envy Deck", "e": "", "n": -12, "d": 2.5, "b": true, "z": null, "a": [1], "o": {}})");
  ASSERT_TRUE(doc);
  for (const char* key : {"s", "e", "n", "d", "b", "z", "a", "o", "missing"}) {
    JsonNode n = doc->root()[key];
    // The starting text is longer than any value read, so a reader that appended, or overwrote
    // only the front, would leave a visible tail.
    std::string into = "a longer text that was there before";
    n.AsString(into);
    EXPECT_EQ(into, n.AsString()) << key;
  }
}

TEST(JsonNodeTest, BrokenTextFailsCleanly) {
  std::string error;
  // The last text is a complete object followed by one more brace: content after the document's
  // end also makes it refused.
  for (const char* text : {"", "{", "{\"a\": }", "[1, 2", "not json", "{\"a\":1}}"}) {
    EXPECT_EQ(JsonDocument::Parse(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty());
  }
}

// One character or number the reader cannot hold must not cost the rest of the document.
TEST(JsonNodeTest, UnholdableCharactersAndNumbersAreMendedNotFatal) {
  struct Case {
    std::string text;
    std::string value;  // "v" read as text
  };
  // Some literals are split before "b" because a hex escape takes every hex digit that follows:
  // "\x80b" would be read as one escape. The byte c3 opens a two-byte UTF-8 sequence that the
  // closing quote cuts short. The 30-digit integer is too wide for 64 bits and comes back as the
  // text of a double.
  const Case cases[] = {
      {R"({"v": "a\ud800b"})", "ab"},                      // lone high surrogate
      {R"({"v": "a\udc00b"})", "ab"},                      // lone low surrogate
      {R"({"v": "\ud83d\ude00!"})", "\xF0\x9F\x98\x80!"},  // a pair stays
      {"{\"v\": \"a\xed\xa0\x80"
       "b\"}",
       "ab"},  // an encoded surrogate
      {"{\"v\": \"a\xff"
       "b\xc3\"}",
       "ab"},  // stray and cut-short bytes
      {R"({"v": 1e400})", "0"},
      {R"({"v": -1e400})", "0"},
      {R"({"v": 123456789012345678901234567890})", "1.2345678901234568e+29"},
  };
  for (const Case& c : cases) {
    auto doc = JsonDocument::Parse(c.text);
    ASSERT_TRUE(doc) << c.text;
    EXPECT_EQ(doc->root().GetString("v"), c.value) << c.text;
  }
  // The rest of the document is read as it stands.
  auto doc = JsonDocument::Parse(R"({"products": [{"id": 1, "name": "x\ud800"},
      {"id": 2, "weight": 1e400, "name": "Deck"}]})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root()["products"].At(1).GetString("name"), "Deck");
  EXPECT_EQ(doc->root()["products"].At(1).GetFloat("weight"), 0.0f);
  EXPECT_EQ(doc->root()["products"].At(0).GetString("name"), "x");
  // What is not JSON stays refused: bad escapes, raw control characters, bad structure.
  for (const char* text : {R"(["\x"])", "[\"a\tb\"]", "[1e400", R"(["\ud800)"})
    EXPECT_EQ(JsonDocument::Parse(text), nullptr) << text;
}

// "1e400" has the form of a number but is not finite, and "+", "-" and "." hold no digit, so they
// give nothing.
TEST(JsonNodeTest, NanAndInfinityTextsAreUnreadableNumbers) {
  for (const char* t : {"nan", "NaN", "inf", "-inf", "infinity", "1e400", "+", "-", "."})
    EXPECT_FALSE(ParseLenientNumber(t)) << t;
  EXPECT_EQ(ParseLenientNumber(" -2.5 "), -2.5);
  // A leading plus is accepted in text, although a JSON number may not have one.
  EXPECT_EQ(ParseLenientNumber("+3"), 3.0);
  // These are ordinary JSON strings, so the document parses; only reading them as numbers gives 0.
  auto doc = JsonDocument::Parse(R"({"a": "nan", "b": "inf", "c": "-Infinity"})");
  ASSERT_TRUE(doc);
  for (const char* key : {"a", "b", "c"}) {
    EXPECT_EQ(doc->root().GetFloat(key), 0.0f) << key;
    EXPECT_EQ(doc->root().GetInt(key), 0) << key;
  }
}

TEST(JsonNodeTest, ItemsAndMembersWalkOnce) {
  auto doc = JsonDocument::Parse(R"({"arr": [1, 2, 3], "o": {"z": 1, "y": "t"}, "s": "x"})");
  ASSERT_TRUE(doc);
  int sum = 0;
  for (JsonNode n : doc->root()["arr"].Items()) sum += n.AsInt();
  EXPECT_EQ(sum, 6);
  std::string seen;
  for (auto m : doc->root()["o"].Members()) seen += std::string(m.key) + "=" + m.value.AsString();
  EXPECT_EQ(seen, "z=1y=t");
  int visits = 0;
  // Neither a string nor a missing value has anything to walk, so both loop bodies are never
  // entered and the count stays 0.
  for (JsonNode n : doc->root()["s"].Items()) visits += n.valid();
  for (auto m : doc->root()["missing"].Members()) visits += m.value.valid();
  EXPECT_EQ(visits, 0);
}

TEST(JsonNodeTest, ForEachItemVisitsAnArrayOnlyInOrder) {
  auto doc = JsonDocument::Parse(R"({"arr": [1, "2", 3], "o": {"a": 1}})");
  ASSERT_TRUE(doc);
  std::vector<int> seen;
  doc->root()["arr"].ForEachItem([&](const JsonNode& n) { seen.push_back(n.AsInt()); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // Called on an object or a missing value the function must not run; one call would add a -1 and
  // make the size 4.
  for (const char* key : {"o", "missing"})
    doc->root()[key].ForEachItem([&](const JsonNode&) { seen.push_back(-1); });
  EXPECT_EQ(seen.size(), 3u);
}

// FindMembers gives each wanted key what operator[] gives it, in one walk.
TEST(JsonNodeTest, FindMembersFindsWhatALookupByNameFinds) {
  // The near misses differ from a wanted key in one place: "inventory_lever" in its last letter,
  // "inventory_levels" by one more letter, "CompatibiXity Algorithm" in the middle. Comparing only
  // lengths, prefixes or ends would pick a wrong member.
  auto doc = JsonDocument::Parse(R"({
      "idx": 2, "id": 1, "namx": "no", "name": "first", "name": "repeated",
      "inventory_lever": 9, "inventory_levels": 8, "inventory_level": 7,
      "Compatibility Algorithn": "no", "CompatibiXity Algorithm": "no",
      "Compatibility Algorithm": "Deck 2", "": "empty key", "skv": 0, "sku": 3,
      "brant": 0, "brand": {"id": 5}})");
  ASSERT_TRUE(doc);
  const JsonNode root = doc->root();
  const char* keys[] = {"id",
                        "idx",
                        "name",
                        "inventory_level",
                        "inventory_levels",
                        "Compatibility Algorithm",
                        "",
                        "brand",
                        "absent",
                        "i",
                        "sku"};
  // These start as invalid nodes, so a key that is not found still compares equal to operator[],
  // whose missing value is also written as "".
  JsonNode found[std::size(keys)];
  root.FindMembers({{keys[0], &found[0]},
                    {keys[1], &found[1]},
                    {keys[2], &found[2]},
                    {keys[3], &found[3]},
                    {keys[4], &found[4]},
                    {keys[5], &found[5]},
                    {keys[6], &found[6]},
                    {keys[7], &found[7]},
                    {keys[8], &found[8]},
                    {keys[9], &found[9]},
                    {keys[10], &found[10]}});
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(found[i].ToJson(), root[keys[i]].ToJson()) << '"' << keys[i] << '"';
  EXPECT_EQ(found[2].AsString(), "first");
  EXPECT_EQ(found[3].AsInt(), 7);
  EXPECT_EQ(found[5].AsString(), "Deck 2");
  EXPECT_FALSE(found[8].valid());

  // What is not found, or read from no object, is left as it was.
  JsonNode kept = root["idx"], untouched = root["idx"];
  root.FindMembers({{"absent", &kept}});
  // root["name"] is a string and has no members, so nothing is written to the target.
  root["name"].FindMembers({{"id", &untouched}});
  EXPECT_EQ(kept.AsInt(), 2);
  EXPECT_EQ(untouched.AsInt(), 2);
}

}  // namespace
}  // namespace engine
