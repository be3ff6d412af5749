/*
 * Checks the three users of field lists: JSON records, tree copying and the type registry. The
 * record tests use plain structs with templated Fields methods, while the copy and registry tests
 * use small components that override the virtual one. Expected JSON is compared as exact text, so
 * changing the order of a Fields method or the number format breaks these tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/RecordJson.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// The values are not 0 and 1, so a test can tell the integer value from the enumerator's position.
enum class Lang { English = 10, French = 14 };

struct Price {
  float amount = 0;
  std::string currency_code;
  template <class V>
  void Fields(V& v) {
    v("amount", amount);
    v("currency_code", currency_code);
  }
};

// Brings many field kinds together in one record, with both forms of optional: a shared record and
// an optional list. Some defaults are not zero, so defaults kept from the struct can be told from
// cleared values.
struct Build {
  int id = 0;
  int bc_id = -1;
  std::string name;
  std::shared_ptr<Price> price;
  std::optional<std::vector<Price>> prices;
  std::vector<int> product_ids;
  std::vector<std::string> product_ids_with_sku;
  bool staff_pick = false;
  Lang lang = Lang::English;
  double ratio = 0.5;
  Vector3 offset{0, 0, 0};
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("bc_id", bc_id);
    v("name", name);
    v("price", price);
    v("prices", prices);
    v("product_ids", product_ids);
    v("product_ids_with_sku", product_ids_with_sku);
    v("staff_pick", staff_pick);
    v("lang", lang);
    v("ratio", ratio);
    v("offset", offset);
  }
};

TEST(RecordJsonTest, WritesFieldsInOrderWithDefaultsForAbsentParts) {
  Build b;
  // The absent price appears as an object of defaults and the absent list as an empty array, while
  // -1, 10 and 0.5 come from the member initialisers.
  EXPECT_EQ(
      RecordJson::Write(b),
      R"({"id":0,"bc_id":-1,"name":"","price":{"amount":0,"currency_code":""},"prices":[],)"
      R"("product_ids":[],"product_ids_with_sku":[],"staff_pick":false,"lang":10,"ratio":0.5,)"
      R"("offset":{"x":0,"y":0,"z":0}})");
  EXPECT_EQ(b.price, nullptr);  // writing does not leave the absent record behind
  EXPECT_FALSE(b.prices.has_value());
}

TEST(RecordJsonTest, RoundTrip) {
  Build b;
  b.id = 42;
  // Covers a quote and a newline, which JSON must escape, and a two-byte UTF-8 character.
  b.name = "My \"best\"\nbuild \xC3\xA9";
  b.price = std::make_shared<Price>(Price{199.95f, "AUD"});
  b.prices = std::vector<Price>{{199.95f, "AUD"}, {129.5f, "USD"}};
  b.product_ids = {101, 202, 303};
  // The text "null" must stay a string and not turn into a JSON null.
  b.product_ids_with_sku = {"null", "WH-110-BLK", "null"};
  b.staff_pick = true;
  b.lang = Lang::French;
  b.offset = {1.5f, -2, 0.25f};
  std::string text = RecordJson::Write(b);
  Build c;
  ASSERT_TRUE(RecordJson::Read(text, c));
  EXPECT_EQ(c.id, 42);
  EXPECT_EQ(c.name, b.name);
  ASSERT_TRUE(c.price);
  EXPECT_FLOAT_EQ(c.price->amount, 199.95f);
  ASSERT_TRUE(c.prices);
  EXPECT_EQ(c.prices->size(), 2u);
  EXPECT_EQ((*c.prices)[1].currency_code, "USD");
  EXPECT_EQ(c.product_ids, b.product_ids);
  EXPECT_EQ(c.product_ids_with_sku, b.product_ids_with_sku);
  EXPECT_TRUE(c.staff_pick);
  EXPECT_EQ(c.lang, Lang::French);
  EXPECT_EQ(c.offset, b.offset);
  // Writing the result again also covers fields without a check of their own, such as the ratio.
  EXPECT_EQ(RecordJson::Write(c), text);
}

TEST(RecordJsonTest, ReadingIgnoresUnknownAndKeepsDefaultsForMissingOrMistyped) {
  Build b;
  // The id and name have the wrong JSON type and the first member is unknown; reading still
  // succeeds and goes on to bc_id.
  ASSERT_TRUE(RecordJson::Read(R"({"unknown": [1,2], "id": "7", "name": 5, "bc_id": 3})", b));
  EXPECT_EQ(b.id, 0);  // a string is not a number to the record reader
  EXPECT_EQ(b.name, "");
  EXPECT_EQ(b.bc_id, 3);
  // In turn: empty text, an array, an object cut short, a null and a string. None is a complete
  // JSON object.
  for (const char* bad : {"", "[1,2]", "{\"id\": 1", "null", "\"text\""}) {
    Build d;
    // A value other than the default shows that a failed read neither changes nor resets the
    // record.
    d.id = 9;
    EXPECT_FALSE(RecordJson::Read(bad, d)) << bad;
    EXPECT_EQ(d.id, 9) << bad;
  }
}

// Holds types narrower than the double that JSON numbers arrive in, alone and as list elements.
struct Narrow {
  int id = 0;
  float amount = 0;
  Lang lang = Lang::English;
  std::vector<int> ids;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("amount", amount);
    v("lang", lang);
    v("ids", ids);
  }
};

// Numbers from a file beyond a field's range are clamped, never cast out of range.
TEST(RecordJsonTest, OutOfRangeNumbersAreClampedToTheFieldsType) {
  Narrow n;
  ASSERT_TRUE(RecordJson::Read(
      R"({"id": 3e9, "amount": 1e300, "lang": -1e19, "ids": [-3e9, 1e400, 5.9, -0.0]})", n));
  // 3e9 is above the largest 32-bit int, so the field stops at that limit.
  EXPECT_EQ(n.id, 2147483647);
  EXPECT_EQ(n.amount, std::numeric_limits<float>::max());
  // The enum is clamped through its underlying int, although no enumerator has this value.
  EXPECT_EQ(static_cast<int>(n.lang), std::numeric_limits<int>::min());
  // -3e9 stops at the lowest int, 5.9 loses its fraction and -0.0 becomes 0. The 1e400 is too
  // large even for a double, and its element is expected to be 0 and not the int limit. The lowest
  // int is written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(n.ids, (std::vector<int>{-2147483647 - 1, 0, 5, 0}));
}

// A long list is read in one pass (a lookup by position per element made it quadratic).
TEST(RecordJsonTest, ALongListReadsEveryElementInOrder) {
  std::string json = "{\"product_ids\": [";
  for (int i = 0; i < 80000; ++i) json += (i ? "," : "") + std::to_string(i);
  json += "]}";
  Build b;
  ASSERT_TRUE(RecordJson::Read(json, b));
  // The size and both ends are checked; each value equals its index, so a shifted element would
  // show.
  ASSERT_EQ(b.product_ids.size(), 80000u);
  EXPECT_EQ(b.product_ids[0], 0);
  EXPECT_EQ(b.product_ids[79999], 79999);
}

class Target : public Component {
  ENGINE_COMPONENT(Target)
 public:
  int hits = 0;
  void Fields(FieldVisitor& v) override { v("hits", hits); }
};

// Holds each sort of reference the copier has to tell apart: to a node inside the tree, to one
// outside it, to a component, and a list of nodes, next to plain values.
class Linker : public Component {
  ENGINE_COMPONENT(Linker)
 public:
  Ptr<Node> inside;
  Ptr<Node> outside;
  Ptr<Target> target;
  std::vector<Ptr<Node>> list;
  float speed = 1;
  std::string label;
  int runtimeOnly = 0;  // not listed: a copy starts from the default
  void Fields(FieldVisitor& v) override {
    v("inside", inside);
    v("outside", outside);
    v("target", target);
    v("list", list);
    v("speed", speed);
    v("label", label);
  }
};

TEST(InstantiateTest, RemapsInternalReferencesAndKeepsExternalOnes) {
  Scene scene;
  Node* external = scene.CreateNode("external");
  auto* extTarget = external->AddComponent<Target>();

  Node* templ = scene.CreateNode("template");
  // An inactive template also shows that the copy takes over the active flag.
  templ->SetActive(false);
  Node* part = templ->CreateChild("part");
  part->SetLocalPosition({1, 2, 3});
  auto* innerTarget = part->AddComponent<Target>();
  innerTarget->hits = 5;
  auto* l = templ->AddComponent<Linker>();
  l->inside = part;
  l->outside = external;
  l->target = innerTarget;
  // One list mixes both cases, so elements must be remapped one by one.
  l->list = {Ptr<Node>(part), Ptr<Node>(external)};
  l->speed = 2.5f;
  l->label = "deck";
  // Differs from the default, so the 0 expected in the copy proves that unlisted fields are not
  // carried over.
  l->runtimeOnly = 77;

  Node* holder = scene.CreateNode("holder");
  Node* copy = Instantiate(*templ, holder);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), holder);
  EXPECT_FALSE(copy->activeSelf());
  Node* copiedPart = copy->FindChild("part");
  ASSERT_NE(copiedPart, nullptr);
  EXPECT_NE(copiedPart, part);
  EXPECT_EQ(copiedPart->localPosition(), Vector3(1, 2, 3));
  auto* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  EXPECT_EQ(cl->inside.get(), copiedPart);
  EXPECT_EQ(cl->outside.get(), external);
  // Component references are remapped too: the copy must point at the new part's own Target.
  EXPECT_EQ(cl->target.get(), copiedPart->GetComponent<Target>());
  EXPECT_EQ(cl->target->hits, 5);
  ASSERT_EQ(cl->list.size(), 2u);
  EXPECT_EQ(cl->list[0].get(), copiedPart);
  EXPECT_EQ(cl->list[1].get(), external);
  EXPECT_FLOAT_EQ(cl->speed, 2.5f);
  EXPECT_EQ(cl->label, "deck");
  EXPECT_EQ(cl->runtimeOnly, 0);
  (void)extTarget;
  // The template is untouched.
  EXPECT_EQ(l->inside.get(), part);
}

TEST(InstantiateTest, DetachedTemplateCopiesIntoTheScene) {
  Scene scene;
  // This template is in no scene; its copies get theirs from the parent they are placed under.
  auto templ = std::make_unique<Node>("model");
  templ->CreateChild("_ForkPoint")->SetLocalPosition({0, 0.1f, 0.4f});
  Node* root = scene.CreateNode("ObjParent");
  Node* a = Instantiate(*templ, root);
  Node* b = Instantiate(*templ, root);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->scene(), &scene);
  EXPECT_EQ(root->childCount(), 2);
  // The parents sit at the origin, so the world z equals the local 0.4.
  EXPECT_NEAR(a->FindDeep("_ForkPoint")->position().z, 0.4f, 1e-6f);
}

TEST(TypeRegistryTest, CreatesRegisteredTypesByName) {
  // Registration has to come before creation by name; a name that was not registered gives null,
  // as checked below.
  TypeRegistry::RegisterComponent<Linker>();
  auto c = TypeRegistry::CreateComponent("Linker");
  ASSERT_TRUE(c);
  EXPECT_STREQ(c->TypeName(), "Linker");
  EXPECT_EQ(TypeRegistry::CreateComponent("Nope"), nullptr);
  // Names come in the order Fields lists them, and runtimeOnly is missing because it is not
  // listed.
  EXPECT_EQ(TypeRegistry::FieldNames(*c),
            (std::vector<std::string>{"inside", "outside", "target", "list", "speed", "label"}));
}

}  // namespace
}  // namespace engine
