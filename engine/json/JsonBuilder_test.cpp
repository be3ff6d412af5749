/*
 * Pins the exact text of both JSON writers, down to the spaces. The structured tests cover nested
 * objects, empty arrays and scalars turned into strings. The compact test also parses its output
 * again with JsonDocument and checks the ASCII form, so it ties the writer to the reader and the
 * text encoder. Expected values are whole literals, so a change in spacing or member order fails
 * here.
 */
#include "engine/json/JsonBuilder.h"

#include <gtest/gtest.h>

#include "engine/json/JsonNode.h"
#include "engine/text/TextEncoding.h"

namespace engine {
namespace {

TEST(JsonBuilderTest, StructuredStartUpProductsRequest) {
  JsonBuilder params = JsonBuilder::Object()
                           .Set("currency_code", "AUD")
                           .Set("products", JsonBuilder::Array())
                           .Set("version", JsonBuilder::Number(2));
  JsonBuilder body = JsonBuilder::Object().Set("command", "get_products").Set("parameters", params);
  EXPECT_EQ(
      body.ToStructuredText(),
      R"({"command":"get_products", "parameters":{"currency_code":"AUD", "products":[  ], "version":"2"}})");
}

TEST(JsonBuilderTest, StructuredArraysAndScalarsAsStrings) {
  JsonBuilder products = JsonBuilder::Array();
  // The sku is the string "null", not a JSON null; in this layout the number 12 is quoted just
  // like it.
  products.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(12)).Set("sku", "null"));
  products.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(7)).Set("sku", "DK-01-BLK"));
  JsonBuilder o =
      JsonBuilder::Object().Set("products", products).Set("flag", JsonBuilder::Bool(true));
  EXPECT_EQ(
      o.ToStructuredText(),
      R"({"products":[ {"id":"12", "sku":"null"}, {"id":"7", "sku":"DK-01-BLK"} ], "flag":"true"})");
}

TEST(JsonBuilderTest, CompactSaveBodyWithQuoteAndAccent) {
  JsonBuilder products = JsonBuilder::Array();
  products.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(101)).Set("sku", "null"));
  products.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(202)).Set("sku", "WH-110"));
  JsonBuilder body =
      JsonBuilder::Object()
          .Set("command", "save_config")
          .Set("parameters",
               JsonBuilder::Object().Set("name", "My \"best\" Café").Set("products", products))
          .Set("token", "tok");
  std::string text = body.ToCompactText();
  // Members are joined by a bare comma and array elements by a comma and a space. Ids stay
  // unquoted while the sku "null" keeps its quotes. The accented letter is the two UTF-8 bytes C3
  // A9, written unchanged.
  EXPECT_EQ(text,
            "{\"command\":\"save_config\",\"parameters\":{\"name\":\"My \\\"best\\\" Caf\xC3\xA9\","
            "\"products\":[{\"id\":101,\"sku\":\"null\"}, {\"id\":202,\"sku\":\"WH-110\"}]},"
            "\"token\":\"tok\"}");
  // What the writer produces is JSON that gives the name back.
  auto doc = JsonDocument::Parse(text);
  // ASSERT rather than EXPECT, because the next line dereferences doc.
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root()["parameters"].GetString("name"), "My \"best\" Caf\xC3\xA9");
  EXPECT_EQ(JsonBuilder::Array().ToCompactText(), "[]");
  // As sent: the accented letter becomes one "?".
  EXPECT_NE(TextEncoding::ToAscii(text).find(R"("name":"My \"best\" Caf?")"), std::string::npos);
}

TEST(JsonBuilderTest, OnlySevenCharactersAreEscaped) {
  std::string out;
  // The slash and the byte 0x01 must come out as they went in. The \x01 escape ends at j because j
  // is not a hex digit.
  AppendProtocolString(out, "a\\b\"c\bd\te\nf\fg\rh/i\x01j");
  EXPECT_EQ(out, "\"a\\\\b\\\"c\\bd\\te\\nf\\fg\\rh/i\x01j\"");
}

}  // namespace
}  // namespace engine
