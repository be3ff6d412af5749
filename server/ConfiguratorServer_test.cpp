#include "server/ConfiguratorServer.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <algorithm>

#include <fstream>

#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

using engine::JsonBuilder;
using engine::JsonDocument;
using engine::JsonNode;
using testing::HttpClient;
using testing::HttpResponse;
using testing::ParseAnswer;
using testing::ServerFixture;

JsonBuilder Envelope(const char* command, JsonBuilder params) {
  return JsonBuilder::Object().Set("command", command).Set("parameters", std::move(params));
}

JsonBuilder Products(const std::vector<std::pair<int, std::string>>& parts) {
  JsonBuilder list = JsonBuilder::Array();
  for (auto& [id, sku] : parts)
    list.Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(id)).Set("sku", sku));
  return list;
}

class ProtocolTest : public ::testing::Test {
 protected:
  struct Account {
    std::string token;
    int id = 0;
  };

  // Commands the client sends through CallPostCommand use the structured writer.
  HttpResponse Structured(const JsonBuilder& body) { return server_.Post(body.ToStructuredText()); }
  // The plain-POST commands use the compact writer and the form content type.
  HttpResponse Compact(const JsonBuilder& body) {
    return server_.Post(body.ToCompactText(), "application/x-www-form-urlencoded");
  }

  HttpResponse CreateUser(const std::string& email, const std::string& password) {
    return Structured(Envelope("create_user", JsonBuilder::Object()
                                                  .Set("first_name", "Ann")
                                                  .Set("last_name", "Lee")
                                                  .Set("email", email)
                                                  .Set("password", password)));
  }
  HttpResponse Login(const std::string& email, const std::string& password) {
    return Structured(
        Envelope("login", JsonBuilder::Object().Set("login", email).Set("password", password)));
  }
  Account SignUp(const std::string& email, const std::string& password) {
    EXPECT_NE(CreateUser(email, password).body.find("\"ok\""), std::string::npos);
    auto doc = ParseAnswer(Login(email, password));
    if (!doc) return {};
    return {doc->root().GetString("token"), doc->root().GetInt("id")};
  }
  HttpResponse List(const std::string& type, const std::string& token = "",
                    const std::string& currency = "AUD") {
    JsonBuilder params = JsonBuilder::Object();
    if (type == "library")
      params.Set("currency_code", currency).Set("type", type).Set("version", "2");
    else
      params.Set("type", type).Set("currency_code", currency);
    JsonBuilder body = Envelope("list_configs", std::move(params));
    if (type != "library") body.Set("token", token);
    return type == "customs_week" ? Compact(body) : Structured(body);
  }
  HttpResponse Save(const std::string& token, const std::string& name,
                    const std::vector<std::pair<int, std::string>>& parts, int overwriteId = 0) {
    JsonBuilder params = JsonBuilder::Object().Set("name", name);
    if (overwriteId) params.Set("id", JsonBuilder::Number(overwriteId));
    params.Set("products", Products(parts));
    return Compact(Envelope("save_config", std::move(params)).Set("token", token));
  }
  HttpResponse Delete(const std::string& token, int id) {
    return Compact(
        Envelope("delete_config", JsonBuilder::Object().Set("id", JsonBuilder::Number(id)))
            .Set("token", token));
  }
  std::vector<std::string> Names(const HttpResponse& r) {
    std::vector<std::string> names;
    auto doc = ParseAnswer(r);
    if (doc)
      for (const JsonNode& c : doc->root()["configurations"].Elements())
        names.push_back(c.GetString("name"));
    return names;
  }

  ServerFixture server_;
};

TEST_F(ProtocolTest, GetProductsGivesTheRuleTableVerdict) {
  // Fork 3 with bar 3: the fork rule rules out clamps 1, 2 and 4; row 2 rules out wheels 2.
  HttpResponse r = Structured(
      Envelope("get_products", JsonBuilder::Object()
                                   .Set("currency_code", "AUD")
                                   .Set("products", Products({{202, "P-202"}, {402, "P-402"}}))
                                   .Set("version", "2")));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.Header("content-type"), "application/json");
  auto doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  std::map<int, bool> verdict;
  for (const JsonNode& p : doc->root()["products"].Elements())
    verdict[p.GetInt("id")] = p.GetBool("is_compatible");
  EXPECT_EQ(verdict.size(), server_.catalogue->Products().size());
  EXPECT_FALSE(verdict[451]);
  EXPECT_FALSE(verdict[452]);
  EXPECT_FALSE(verdict[453]);
  EXPECT_FALSE(verdict[302]);
  EXPECT_TRUE(verdict[301]);
  EXPECT_TRUE(verdict[101]);  // "Deck 1" in the catalogue, lower-cased: not in any rule
  EXPECT_TRUE(verdict[401]);

  // "category" narrows the answer to that category.
  r = Structured(Envelope("get_products", JsonBuilder::Object()
                                              .Set("currency_code", "AUD")
                                              .Set("products", Products({{102, "P-102"}}))
                                              .Set("version", "2")
                                              .Set("category", JsonBuilder::Number(42))));
  doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->root()["products"].Size(), 2u);
  for (const JsonNode& p : doc->root()["products"].Elements())
    EXPECT_EQ(p.GetBool("is_compatible"), p.GetInt("id") != 302) << p.ToJson();  // row 0

  // The start-up request: an empty selection, posted as a form; everything fits.
  JsonBuilder startup = Envelope("get_products", JsonBuilder::Object()
                                                     .Set("currency_code", "AUD")
                                                     .Set("products", JsonBuilder::Array())
                                                     .Set("version", "2"));
  ASSERT_NE(startup.ToStructuredText().find("[  ]"), std::string::npos);
  r = server_.Post(startup.ToStructuredText(), "application/x-www-form-urlencoded");
  doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  for (const JsonNode& p : doc->root()["products"].Elements())
    EXPECT_TRUE(p.GetBool("is_compatible"));
}

TEST_F(ProtocolTest, PromoAnswersTheOperatorsPromotion) {
  JsonBuilder body = JsonBuilder::Object().Set("command", "get_promo");  // no "parameters"
  auto doc = ParseAnswer(Structured(body));
  ASSERT_TRUE(doc);
  for (const char* key : {"image", "code", "start", "end"}) {
    EXPECT_TRUE(doc->root().Has(key)) << key;
    EXPECT_EQ(doc->root().GetString(key), "");
  }
  server_.storage->SetSetting("promo_image", "http://127.0.0.1/files/banners/spring.jpg");
  server_.storage->SetSetting("promo_code", "SPRING20");
  server_.storage->SetSetting("promo_start", "2027-01-01 00:00:00");
  server_.storage->SetSetting("promo_end", "2027-02-01 00:00:00");
  doc = ParseAnswer(Structured(body));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("code"), "SPRING20");
  EXPECT_EQ(doc->root().GetString("image"), "http://127.0.0.1/files/banners/spring.jpg");
  EXPECT_EQ(doc->root().GetString("start"), "2027-01-01 00:00:00");
  EXPECT_EQ(doc->root().GetString("end"), "2027-02-01 00:00:00");
}

TEST_F(ProtocolTest, ListsOfEveryType) {
  EXPECT_EQ(Names(List("public")), (std::vector<std::string>{"Street Classic", "Park Beast"}));
  EXPECT_EQ(Names(List("best_sellers")), (std::vector<std::string>{"Best Seller One"}));
  EXPECT_EQ(Names(List("customs_week")), (std::vector<std::string>{"Custom of the Week"}));

  // A build as the list reader takes it: ids, skus, and the price in the asked currency.
  auto doc = ParseAnswer(List("public", "", "USD"));
  ASSERT_TRUE(doc);
  JsonNode first = doc->root()["configurations"].At(0);
  EXPECT_GT(first.GetInt("id"), 0);
  EXPECT_EQ(first["product_ids"].ToJson(), "[101,201,301,471]");
  EXPECT_EQ(first["product_ids_with_sku"].At(0).GetString("sku"), "DK-ALPHA-BLK");
  EXPECT_EQ(first["product_ids_with_sku"].At(3).GetString("sku"), "null");
  EXPECT_EQ(first["price"].GetString("currency_code"), "USD");
  // 130 + 60 + 40 + the headset's first USD price 17
  EXPECT_FLOAT_EQ(first["price"].GetFloat("amount"), 247.0f);
  EXPECT_EQ(first["price"].GetString("currency_token"), "US$");
  ASSERT_EQ(first["prices"].Size(), 2u);
  EXPECT_FALSE(first.Has("bc_id"));

  // The library: complete scooters with their commerce id and archived flag.
  doc = ParseAnswer(List("library"));
  ASSERT_TRUE(doc);
  JsonNode lib = doc->root()["configurations"];
  ASSERT_EQ(lib.Size(), 2u);
  EXPECT_EQ(lib.At(0).GetInt("bc_id"), 901);
  EXPECT_EQ(lib.At(0).GetString("name"), "Complete Pro Scooter");
  EXPECT_FALSE(lib.At(0).GetBool("archived"));
  EXPECT_FLOAT_EQ(lib.At(0)["price"].GetFloat("amount"), 599.0f);  // the scooter's own price
  EXPECT_EQ(lib.At(0)["product_ids"].Size(),
            7u);  // the part the catalogue doesn't sell is left out
  EXPECT_EQ(lib.At(1).GetInt("bc_id"), 902);
  EXPECT_TRUE(lib.At(1).GetBool("archived"));
  EXPECT_FLOAT_EQ(lib.At(1)["price"].GetFloat("amount"), 370.0f);  // no own price: its parts

  // "own" needs a signed-in user.
  HttpResponse own = List("own", "");
  EXPECT_EQ(own.status, 401);
  EXPECT_EQ(List("own", "not-a-token-of-anyone-at-all-here").status, 401);
}

TEST_F(ProtocolTest, AccountsSignUpAndSignIn) {
  auto status = [&](const HttpResponse& r) {
    auto doc = ParseAnswer(r);
    return doc ? doc->root().GetString("status") + ": " + doc->root().GetString("message") : "";
  };
  EXPECT_EQ(status(CreateUser("Ann.Lee@Example.com", "s3cret pass")), "ok: Account created");
  EXPECT_EQ(status(CreateUser("ann.lee@example.com", "other")),
            "error: An account with this email address already exists");
  EXPECT_EQ(status(CreateUser("ann..lee@example.com", "x")), "error: Email seems to be invalid");
  EXPECT_EQ(status(CreateUser("bob@example.com", "")), "error: The password must not be empty");

  // Wrong password: a short token, which the client reads as a refused sign-in.
  auto doc = ParseAnswer(Login("ann.lee@example.com", "wrong"));
  ASSERT_TRUE(doc);
  EXPECT_LE(doc->root().GetString("token").size(), 20u);
  doc = ParseAnswer(Login("nobody@example.com", "s3cret pass"));
  ASSERT_TRUE(doc);
  EXPECT_LE(doc->root().GetString("token").size(), 20u);

  doc = ParseAnswer(Login("ann.lee@example.com", "s3cret pass"));
  ASSERT_TRUE(doc);
  std::string token = doc->root().GetString("token");
  EXPECT_GE(token.size(), 32u);
  EXPECT_GT(doc->root().GetInt("id"), 0);
  EXPECT_EQ(doc->root().GetString("first_name"), "Ann");
  EXPECT_EQ(doc->root().GetString("last_name"), "Lee");
  // The token is stored only as its digest.
  auto user = server_.storage->FindUserByEmail("ann.lee@example.com");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->password_hash.find("s3cret"), std::string::npos);
  EXPECT_FALSE(server_.storage->TokenUser(token, server_.now));
  EXPECT_EQ(server_.storage->TokenUser(CommandProcessor::TokenDigest(token), server_.now),
            user->id);

  // Each sign-in gives a new token; both work until they expire.
  doc = ParseAnswer(Login("ann.lee@example.com", "s3cret pass"));
  ASSERT_TRUE(doc);
  std::string second = doc->root().GetString("token");
  EXPECT_NE(second, token);
  EXPECT_EQ(List("own", token).status, 200);
  EXPECT_EQ(List("own", second).status, 200);
  server_.now += 31 * 24 * 3600;
  EXPECT_EQ(List("own", token).status, 401);
}

TEST_F(ProtocolTest, SignInAttemptsAreThrottledPerAddress) {
  SignUp("ann@example.com", "right");
  for (int i = 0; i < 5; ++i) {
    auto doc = ParseAnswer(Login("ann@example.com", "wrong"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->root().GetString("error"), "wrong_credentials");
  }
  // The sixth attempt is refused even with the right password...
  auto doc = ParseAnswer(Login("ANN@example.com", "right"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("token"), "");
  EXPECT_EQ(doc->root().GetString("error"), "too_many_attempts");
  // ...until the window has passed.
  server_.now += 15 * 60 + 1;
  doc = ParseAnswer(Login("ann@example.com", "right"));
  ASSERT_TRUE(doc);
  EXPECT_GE(doc->root().GetString("token").size(), 32u);
}

TEST_F(ProtocolTest, UpdateUserNeedsTheAccountsOwnToken) {
  Account ann = SignUp("ann@example.com", "ann-pass");
  Account bob = SignUp("bob@example.com", "bob-pass");
  auto update = [&](int customer, const std::string* token) {
    JsonBuilder body =
        Envelope("update_user", JsonBuilder::Object()
                                    .Set("customer_id", JsonBuilder::Number(customer))
                                    .Set("fields", JsonBuilder::Object()
                                                       .Set("first_name", "Mallory")
                                                       .Set("last_name", "X")
                                                       .Set("password", "taken-over")));
    if (token) body.Set("token", *token);
    return Structured(body);
  };
  // As the configurator described it sends the command: no token. Refused.
  HttpResponse r = update(ann.id, nullptr);
  EXPECT_EQ(r.status, 401);
  EXPECT_NE(r.body.find("\"status\":\"error\""), std::string::npos);
  // Bob's token for Ann's account: refused.
  r = update(ann.id, &bob.token);
  EXPECT_EQ(r.status, 403);
  auto stored = server_.storage->FindUserById(ann.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->first_name, "Ann");
  EXPECT_TRUE(engine::PasswordHash::Verify(stored->password_hash, "ann-pass"));

  // Ann's own token: names and password change.
  r = update(ann.id, &ann.token);
  ASSERT_EQ(r.status, 200);
  auto doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("status"), "ok");
  doc = ParseAnswer(Login("ann@example.com", "taken-over"));
  ASSERT_TRUE(doc);
  EXPECT_GE(doc->root().GetString("token").size(), 32u);
  EXPECT_EQ(doc->root().GetString("first_name"), "Mallory");
  doc = ParseAnswer(Login("ann@example.com", "ann-pass"));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("token"), "");
}

TEST_F(ProtocolTest, BuildsChangeOnlyForTheirOwner) {
  Account ann = SignUp("ann@example.com", "ann-pass");
  Account bob = SignUp("bob@example.com", "bob-pass");

  // A name with a double quote goes escaped; an accented letter arrives as "?".
  HttpResponse r =
      Save(ann.token, "Ann's \"fast\" caf\xC3\xA9", {{101, "DK-ALPHA-RED"}, {201, "null"}});
  ASSERT_EQ(r.status, 200) << r.body;
  auto doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  int id = doc->root().GetInt("id");
  EXPECT_GT(id, 0);
  doc = ParseAnswer(List("own", ann.token));
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->root()["configurations"].Size(), 1u);
  JsonNode saved = doc->root()["configurations"].At(0);
  EXPECT_EQ(saved.GetInt("id"), id);
  EXPECT_EQ(saved.GetString("name"), "Ann's \"fast\" caf?");
  EXPECT_EQ(saved["product_ids"].ToJson(), "[101,201]");
  EXPECT_EQ(saved["product_ids_with_sku"].At(0).GetString("sku"), "DK-ALPHA-RED");
  EXPECT_EQ(saved["product_ids_with_sku"].At(1).GetString("sku"), "null");
  EXPECT_FLOAT_EQ(saved["price"].GetFloat("amount"), 209.95f + 89.5f);
  EXPECT_EQ(Names(List("own", bob.token)).size(), 0u);
  EXPECT_EQ(Names(List("public")).size(), 2u);  // saving does not publish

  // Bob can neither overwrite nor delete Ann's build; nothing changes.
  doc = ParseAnswer(Save(bob.token, "mine now", {{102, "null"}}, id));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("error"), "conflicting_data");
  EXPECT_EQ(Delete(bob.token, id).status, 404);
  EXPECT_EQ(Names(List("own", ann.token)), (std::vector<std::string>{"Ann's \"fast\" caf?"}));
  // Overwriting a build that does not exist is refused the same way.
  doc = ParseAnswer(Save(ann.token, "ghost", {{102, "null"}}, id + 1000));
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("error"), "conflicting_data");

  // Ann overwrites and then deletes her own build.
  doc = ParseAnswer(Save(ann.token, "renamed", {{102, "DK-BETA-01"}}, id));
  ASSERT_TRUE(doc);
  EXPECT_FALSE(doc->root().Has("error"));
  EXPECT_EQ(doc->root().GetInt("id"), id);
  EXPECT_EQ(Names(List("own", ann.token)), (std::vector<std::string>{"renamed"}));
  EXPECT_EQ(Delete(ann.token, id).status, 200);
  EXPECT_TRUE(Names(List("own", ann.token)).empty());
  EXPECT_EQ(Delete(ann.token, id).status, 404);

  // Without a valid token nothing is saved or deleted.
  EXPECT_EQ(Save("", "anonymous", {{101, "null"}}).status, 401);
  EXPECT_EQ(Save("forged-token-forged-token-forged-token", "x", {{101, "null"}}).status, 401);
  EXPECT_EQ(Delete("", 1).status, 401);
  EXPECT_EQ(server_.storage->AllBuilds().size(), 4u);  // the seeded examples only
}

// Shared list answers are reused, but never past a change of the builds they list.
TEST_F(ProtocolTest, ASharedListAnswerFollowsEveryChangeAtOnce) {
  Account ann = SignUp("ann@example.com", "ann-pass");
  const std::vector<std::string> before = Names(List("public"));
  EXPECT_EQ(Names(List("public")), before);  // the kept answer
  auto doc = ParseAnswer(Save(ann.token, "Ann's public one", {{101, "null"}}));
  ASSERT_TRUE(doc);
  ASSERT_TRUE(server_.storage->SetPublic(doc->root().GetInt("id"), true));
  std::vector<std::string> after = Names(List("public"));
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_NE(std::find(after.begin(), after.end(), "Ann's public one"), after.end());
  // Another currency is another answer.
  EXPECT_EQ(Names(List("public", "", "USD")).size(), after.size());
}

// One product per part category: a save naming more is refused whole, new or overwrite.
TEST_F(ProtocolTest, ASaveWithMorePartsThanCategoriesIsRefused) {
  Account ann = SignUp("ann@example.com", "ann-pass");
  const size_t most = server_.catalogue->PartCategoryCount();
  ASSERT_GT(most, 0u);
  std::vector<std::pair<int, std::string>> full(most, {101, "null"});
  ASSERT_EQ(Save(ann.token, "full", full).status, 200);
  const size_t before = server_.storage->AllBuilds().size();
  for (size_t count : {most + 1, size_t{250}}) {  // form posts stop at 8 KB
    std::vector<std::pair<int, std::string>> parts(count, {101, "null"});
    for (int overwrite : {0, 1}) {
      HttpResponse r = Save(ann.token, "huge", parts, overwrite);
      EXPECT_EQ(r.status, 400) << count;
      auto doc = ParseAnswer(r);
      ASSERT_TRUE(doc);
      EXPECT_EQ(doc->root().GetString("error"), "too_many_parts");
      EXPECT_EQ(doc->root().GetString("message"), "A build holds at most " + std::to_string(most) +
                                                      " products, one per part category");
    }
  }
  EXPECT_EQ(server_.storage->AllBuilds().size(), before);
}

TEST_F(ProtocolTest, BadRequestsGetJsonErrors) {
  struct Case {
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"", "malformed_body"},
      {"not json", "malformed_body"},
      {"[\"command\"]", "malformed_body"},
      {"{\"command\":\"login\"", "malformed_body"},
      {"{\"parameters\":{}}", "missing_command"},
      {"{\"command\":7}", "missing_command"},
      {"{\"command\":\"format_disk\",\"parameters\":{}}", "unknown_command"},
      {"{\"command\":\"login\"}", "missing_parameter"},
      {"{\"command\":\"login\",\"parameters\":{\"login\":\"a@b.io\"}}", "missing_parameter"},
      {"{\"command\":\"create_user\",\"parameters\":{\"email\":\"a@b.io\"}}", "missing_parameter"},
      {"{\"command\":\"list_configs\",\"parameters\":{\"currency_code\":\"AUD\"}}",
       "missing_parameter"},
      {"{\"command\":\"list_configs\",\"parameters\":{\"type\":\"secret\",\"currency_code\":"
       "\"AUD\"}}",
       "bad_parameter"},
      {"{\"command\":\"get_products\",\"parameters\":{\"currency_code\":\"AUD\"}}",
       "missing_parameter"},
      {"{\"command\":\"get_products\",\"parameters\":{\"products\":[1,2]}}", "bad_parameter"},
      {"{\"command\":\"save_config\",\"parameters\":{\"name\":\"x\"},\"token\":\"t\"}",
       "missing_parameter"},
      {"{\"command\":\"save_config\",\"parameters\":{\"name\":\"x\",\"products\":[{\"sku\":\"a\"}]}"
       "}",
       "bad_parameter"},
      {"{\"command\":\"delete_config\",\"parameters\":{}}", "missing_parameter"},
      {"{\"command\":\"update_user\",\"parameters\":{\"customer_id\":\"1\"}}", "missing_parameter"},
  };
  for (const Case& c : cases) {
    HttpResponse r = server_.Post(c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    auto doc = JsonDocument::Parse(r.body);
    ASSERT_TRUE(doc) << c.body << " -> " << r.body;
    EXPECT_EQ(doc->root().GetString("status"), "error") << c.body;
    EXPECT_EQ(doc->root().GetString("error"), c.error) << c.body;
  }
}

TEST_F(ProtocolTest, BodiesOverOneMegabyteAreRefused) {
  // A well-formed command padded past the limit.
  std::string padding(1 << 20, ' ');
  HttpResponse r = server_.Post("{\"command\":\"get_promo\"" + padding + "}");
  EXPECT_EQ(r.status, 413);
  auto doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("error"), "body_too_large");
  // Just under the limit it is answered.
  std::string under(1000000, ' ');
  r = server_.Post("{\"command\":\"get_promo\"" + under + "}");
  EXPECT_EQ(r.status, 200) << r.body;
}

TEST_F(ProtocolTest, RequestLogHoldsNoSecrets) {
  Account ann = SignUp("ann@example.com", "correct-horse-battery");
  Save(ann.token, "logged build", {{101, "null"}});
  Login("ann@example.com", "wrong-horse-battery");
  server_.server->StopAndWait();  // a line is written after its answer has gone
  auto lines = server_.LogLines();
  ASSERT_GE(lines.size(), 4u);
  bool sawLogin = false;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("horse-battery"), std::string::npos) << line;
    EXPECT_EQ(line.find(ann.token), std::string::npos) << line;
    EXPECT_EQ(line.find("ann@example.com"), std::string::npos) << line;
    if (line.find("POST / command=login 200") != std::string::npos) sawLogin = true;
  }
  EXPECT_TRUE(sawLogin) << ::testing::PrintToString(lines);
}

TEST_F(ProtocolTest, DatabaseFailuresAreServerErrorsNotCrashes) {
  // Someone removes a table under the running server.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((server_.dir.path + "/server.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE configs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  HttpResponse r = List("public");
  EXPECT_EQ(r.status, 503);
  auto doc = ParseAnswer(r);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root().GetString("error"), "storage_unavailable");
  // What needs no such table still works.
  r = Structured(
      Envelope("get_products", JsonBuilder::Object().Set("products", JsonBuilder::Array())));
  EXPECT_EQ(r.status, 200);
}

TEST(ConfiguratorServerTest, StopsEvenRightAfterStarting) {
  for (int i = 0; i < 20; ++i) {  // the stop may come before the serving thread runs
    ServerFixture server;
    server.server->StopAndWait();
    EXPECT_EQ(server.Get("/sale/").status, 0);
  }
}

// The asset and picture store.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("AB_2020/AssetBundles/Android/Android", "manifest bundle bytes");
    Write("AB_2020/AssetBundles/Android/decks/alpha", std::string("bundle\0bytes", 12));
    Write("AB_2020/AssetBundles/Android/decks/alpha.manifest", "ManifestFileVersion: 0\n");
    Write("images/products/101.jpg", "\xFF\xD8\xFF jpeg");
    Write("banners/40OFF_SALE_900px.jpg", "\xFF\xD8\xFF banner");
    Write(".hidden", "hidden");
    // Outside the store, beside it.
    std::ofstream(server_.dir.path + "/secret.txt") << "top secret";
    std::filesystem::create_symlink(server_.dir.path + "/secret.txt",
                                    server_.storeDir + "/images/products/link.jpg");
  }
  void Write(const std::string& rel, const std::string& bytes) {
    std::string path = server_.storeDir + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ServerFixture server_;
};

TEST_F(StoreTest, ServesTheStoreWithContentTypes) {
  struct Case {
    std::string path, type, body;
  };
  const Case cases[] = {
      {"/files/AB_2020/AssetBundles/Android/Android", "application/octet-stream",
       "manifest bundle bytes"},
      {"/files/AB_2020/AssetBundles/Android/decks/alpha", "application/octet-stream",
       std::string("bundle\0bytes", 12)},
      {"/files/AB_2020/AssetBundles/Android/decks/alpha.manifest", "text/plain; charset=utf-8",
       "ManifestFileVersion: 0\n"},
      {"/files/images/products/101.jpg", "image/jpeg", "\xFF\xD8\xFF jpeg"},
      {"/files/banners/40OFF_SALE_900px.jpg", "image/jpeg", "\xFF\xD8\xFF banner"},
  };
  for (const Case& c : cases) {
    HttpResponse r = server_.Get(c.path);
    EXPECT_EQ(r.status, 200) << c.path;
    EXPECT_EQ(r.Header("content-type"), c.type) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_FALSE(r.Header("etag").empty()) << c.path;
  }
  EXPECT_EQ(server_.Get("/files/images/products/999.jpg").status, 404);
}

TEST_F(StoreTest, ConditionalGetByEntityTag) {
  const std::string path = "/files/images/products/101.jpg";
  HttpResponse first = server_.Get(path);
  std::string etag = first.Header("etag");
  ASSERT_FALSE(etag.empty());
  HttpResponse again = server_.Get(path, {"If-None-Match: " + etag});
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  EXPECT_EQ(again.Header("etag"), etag);
  EXPECT_EQ(server_.Get(path, {"If-None-Match: \"other\", W/" + etag}).status, 304);
  EXPECT_EQ(server_.Get(path, {"If-None-Match: \"other\""}).status, 200);

  // New bytes, new tag: the old one no longer matches.
  Write("images/products/101.jpg", "\xFF\xD8\xFF a newer picture");
  HttpResponse changed = server_.Get(path, {"If-None-Match: " + etag});
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "\xFF\xD8\xFF a newer picture");
  EXPECT_NE(changed.Header("etag"), etag);
}

TEST_F(StoreTest, NothingOutsideTheStoreIsServed) {
  const char* paths[] = {
      "/files/../secret.txt",
      "/files/images/../../secret.txt",
      "/files/%2e%2e/secret.txt",
      "/files/images/products/%2e%2e%2f%2e%2e%2f..%2fsecret.txt",
      "/files/images/products/..%5c..%5csecret.txt",
      "/files//etc/passwd",
      "/files/%2Fetc%2Fpasswd",
      "/files/images/products/link.jpg",  // a link that points outside
      "/files/.hidden",
      "/files/./images/products/101.jpg",
      "/files/images/products/101.jpg%00.png",
      "/files/",
      "/files/images",
      "/server.db",
      "/files/../server.db",
  };
  for (const char* p : paths) {
    HttpResponse r = server_.Get(p);
    EXPECT_EQ(r.status, 404) << p;
    EXPECT_EQ(r.body.find("top secret"), std::string::npos) << p;
    EXPECT_EQ(r.body.find("SQLite"), std::string::npos) << p;
  }
}

}  // namespace
}  // namespace scooter::server
