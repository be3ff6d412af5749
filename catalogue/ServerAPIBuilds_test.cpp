// Reading the server's build lists, the library and its staff picks.
#include <gtest/gtest.h>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/ScriptedPeer.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/json/JsonBuilder.h"
#include "engine/net/Http.h"
#include "engine/scenefile/Resources.h"

namespace scooter {
namespace {

// Feeds build lists to ServerAPI as text and over HTTP, then checks what ends up in its lists.
// Answer wraps comma-separated build objects in the member the readers look for. The reader and
// library tests call ServerAPI directly, without frames. The tests further down send real
// requests: a call starts a task, StepUntil runs frames until the reply has been handled, and
// NextMessage or ServerOwnList shows the outcome. One step has to finish before the next starts,
// since the lists and the message queue are shared.
std::string Answer(const std::string& builds) { return "{\"configurations\": [" + builds + "]}"; }

// The reader works on the same list in each call and runs its callback before it returns, so tests
// can look at both straight after Read.
struct ListReadingTest : ::testing::Test {
  ServerAPI api;  // outside a scene: the readers need no frame loop
  ServerAPI::BuildList list;
  int callbacks = 0;
  void Read(const std::string& answer) {
    api.ProcessCustomProductListData(list, answer, [this] { ++callbacks; });
  }
};

TEST_F(ListReadingTest, EachMemberIsReadAsTheListFormatSays) {
  // The amount comes as text in price and as a number in prices; both have to end up as floats.
  // The bc_id and archived values are there to show that this reader passes over them.
  Read(Answer(R"({"id": 7, "bc_id": 19001, "name": "Night ride", "archived": true,
      "price": {"amount": "412.5", "currency_token": "$", "currency_code": "AUD"},
      "prices": [{"amount": 412.5, "currency_code": "AUD"}, {"amount": 280, "currency_code": "USD"}],
      "product_ids": [12, 34],
      "product_ids_with_sku": [{"id": 12, "sku": "DK-BLK-01"}, {"id": 34, "sku": "null"}]})"));
  ASSERT_EQ(list.size(), 1u);
  const Configuration& c = *list[0];
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.name, "Night ride");
  EXPECT_EQ(c.bc_id, -1);    // library answers only
  EXPECT_FALSE(c.archived);  // library answers only
  EXPECT_FALSE(c.staff_pick);
  ASSERT_TRUE(c.price);
  EXPECT_FLOAT_EQ(c.price->amount, 412.5f);
  EXPECT_EQ(c.price->currency_token, "$");
  EXPECT_EQ(c.price->currency_code, "AUD");
  ASSERT_TRUE(c.prices);
  ASSERT_EQ(c.prices->size(), 2u);
  EXPECT_FLOAT_EQ(c.GetPriceInCustomCurrency("USD"), 280);
  EXPECT_EQ(c.product_ids, (std::vector<int>{12, 34}));
  EXPECT_EQ(c.product_ids_with_sku, (std::vector<std::string>{"DK-BLK-01", "null"}));
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ListReadingTest, UnusualEntries) {
  struct Case {
    const char* what;
    const char* build;
    bool kept;
    std::vector<int> ids;
  };
  // A "product_ids" piece that is not a decimal integer leaves the whole build out: its
  // part list cannot be trusted, and a build loaded without one of its parts would look
  // like a different build.
  const Case cases[] = {
      {"empty array", R"({"id": 1, "product_ids": []})", true, {}},
      {"absent", R"({"id": 1})", true, {}},
      {"numbers as text", R"({"id": 1, "product_ids": ["12", "34"]})", true, {12, 34}},
      {"negative", R"({"id": 1, "product_ids": [-3]})", true, {-3}},
      {"word", R"({"id": 1, "product_ids": [12, "deck"]})", false, {}},
      {"fraction", R"({"id": 1, "product_ids": [12.5]})", false, {}},
      {"null piece", R"({"id": 1, "product_ids": [12, null]})", false, {}},
      {"empty piece", R"({"id": 1, "product_ids": [12, ""]})", false, {}},
      {"too large", R"({"id": 1, "product_ids": [99999999999]})", false, {}},
      {"object", R"({"id": 1, "product_ids": {"a": 1}})", false, {}},
  };
  for (const Case& c : cases) {
    // A good build follows the odd one in each answer. For "word" the list holds only build 2; for
    // "numbers as text" it holds two builds, the first with parts 12 and 34.
    Read(Answer(std::string(c.build) + R"(, {"id": 2, "product_ids": [5]})"));
    ASSERT_EQ(list.size(), c.kept ? 2u : 1u) << c.what;
    EXPECT_EQ(list.back()->id, 2) << c.what;  // the builds after it are still read
    if (c.kept) {
      EXPECT_EQ(list[0]->product_ids, c.ids) << c.what;
    }
  }
}

TEST_F(ListReadingTest, MissingPricesAndSkus) {
  Read(Answer(R"({"id": 3, "product_ids": [5, 6], "prices": "none",
                  "product_ids_with_sku": [{"id": 5}, {"id": 6, "sku": "W-RED-110"}]},
                 {"id": 4, "price": {"currency_code": "EUR"}})"));
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(list[0]->price);  // always created
  EXPECT_EQ(list[0]->price->amount, 0);
  EXPECT_EQ(list[0]->price->currency_code, "");
  EXPECT_FALSE(list[0]->prices);  // unreadable
  EXPECT_EQ(list[0]->GetPriceInCustomCurrency("AUD"), 0);
  // A missing sku leaves an empty string in its place, so the second sku still lines up with the
  // second product id.
  EXPECT_EQ(list[0]->product_ids_with_sku, (std::vector<std::string>{"", "W-RED-110"}));
  EXPECT_EQ(list[1]->price->currency_code, "EUR");
  EXPECT_FALSE(list[1]->prices);
}

TEST_F(ListReadingTest, AnUnreadableAnswerReplacesTheListWithAnEmptyOne) {
  for (const char* answer : {"not json", "{\"status\": \"error\"}", "[]", ""}) {
    // A good answer goes first, so that an empty list afterwards shows it was replaced and not
    // just never filled.
    Read(Answer(R"({"id": 1})"));
    auto before = list;
    Read(answer);
    EXPECT_TRUE(list.empty()) << answer;
    EXPECT_EQ(before.size(), 1u);  // a new list: the old one is untouched
  }
  // Four answers with two reads each make 8: the callback also runs when nothing could be read.
  EXPECT_EQ(callbacks, 8);
}

// A build's bc_id leads to one of these products: 901 is in stock, 902 has none left and 903 is
// archived despite its stock of 3.
struct LibraryTest : ::testing::Test {
  ServerAPI api;
  void SetUp() override {
    api.CreateProducts(R"({"products": [
        {"id": 901, "category": 19, "inventory_level": 5},
        {"id": 902, "category": 19, "inventory_level": 0},
        {"id": 903, "category": 19, "inventory_level": 3, "archived": true}]})");
  }
  std::string Build(int bcId, bool archived) {
    return "{\"id\": " + std::to_string(bcId) + ", \"bc_id\": " + std::to_string(bcId) +
           ", \"archived\": " + (archived ? "true" : "false") + ", \"product_ids\": [1, 2]}";
  }
};

TEST_F(LibraryTest, ArchivedFromTheAnswerOrFromTheCatalogueProduct) {
  struct Case {
    int bcId;
    bool answerSays;
    bool archived;
  };
  // Either side can archive a build, and neither can undo the other. Build 902 arrives as not
  // archived, but its product has a stock of 0, so it ends as archived.
  const Case cases[] = {
      {901, false, false},  // in stock
      {901, true, true},    // the answer decides when the product is fine
      {902, false, true},   // out of stock
      {903, false, true},   // archived product
      {904, false, false},  // no such product: the answer's value
      {904, true, true},
  };
  std::string builds;
  for (const Case& c : cases) builds += (builds.empty() ? "" : ", ") + Build(c.bcId, c.answerSays);
  api.ReadLibrary(Answer(builds));
  ASSERT_EQ(api.list_configs_library.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Configuration& c = *api.list_configs_library[i];
    EXPECT_EQ(c.bc_id, cases[i].bcId);
    EXPECT_EQ(c.archived, cases[i].archived) << i;
    EXPECT_FALSE(c.staff_pick);
    EXPECT_EQ(c.product_ids, (std::vector<int>{1, 2}));
  }
}

TEST_F(LibraryTest, SixStaffPicksAmongTheBuildsInStock) {
  // Fills the library with new builds, those in stock first, and gives the positions of the picks.
  // Ids start at 100, so id 103 is position 3. New objects keep the picks of an earlier run from
  // counting.
  auto library = [&](int inStock, int archived) {
    api.list_configs_library.clear();
    for (int i = 0; i < inStock + archived; ++i) {
      auto c = std::make_shared<Configuration>();
      c->id = 100 + i;
      c->archived = i >= inStock;
      api.list_configs_library.push_back(c);
    }
    api.Make6StaffPicks();
    std::vector<int> picked;
    for (auto& c : api.list_configs_library) {
      if (c->staff_pick) {
        EXPECT_FALSE(c->archived);
        picked.push_back(c->id - 100);
      }
    }
    return picked;
  };
  // With no more than six in stock all of them are picked, and archived builds do not fill the
  // gap: 4 in stock and 3 archived give 4.
  EXPECT_EQ(library(4, 3).size(), 4u);
  EXPECT_EQ(library(6, 0).size(), 6u);
  EXPECT_EQ(library(0, 2).size(), 0u);

  // Ten in stock: six each time, every build about equally often (6 in 10).
  const int runs = 2000;
  int counts[10] = {};
  for (int run = 0; run < runs; ++run) {
    auto picked = library(10, 2);
    ASSERT_EQ(picked.size(), 6u);
    for (int i : picked) ++counts[i];
  }
  for (int count : counts) {
    // The expected count is 2000 * 6 / 10 = 1200, so 1051 to 1349 passes. The standard deviation
    // is about 22, which puts the limits almost seven of them away: a fair draw hardly ever fails
    // here.
    EXPECT_GT(count, runs * 6 / 10 - 150);
    EXPECT_LT(count, runs * 6 / 10 + 150);
  }
}

TEST_F(LibraryTest, BuildsSharingAnIdArePickedTogether) {
  // Three builds are fewer than six, so all of them are due. The repeated id must not cost the
  // second build its pick or keep the picking from ending.
  for (int id : {1, 1, 2}) {
    auto c = std::make_shared<Configuration>();
    c->id = id;
    api.list_configs_library.push_back(c);
  }
  api.Make6StaffPicks();
  for (auto& c : api.list_configs_library) EXPECT_TRUE(c->staff_pick);
}

TEST(SavedNames, ExactCaseSensitiveNamesAndTheFirstId) {
  ServerAPI api;
  for (auto [id, name] : {std::pair{5, "Night ride"}, {6, "night ride"}, {7, "Night ride"}}) {
    auto c = std::make_shared<Configuration>();
    c->id = id;
    c->name = name;
    api.list_configs_own.push_back(c);
  }
  EXPECT_TRUE(api.CheckIfSavedConfigurationExists("Night ride"));
  EXPECT_FALSE(api.CheckIfSavedConfigurationExists("NIGHT RIDE"));
  EXPECT_FALSE(api.CheckIfSavedConfigurationExists("Night ride "));
  // Builds 5 and 7 share this name; the one earlier in the list wins.
  EXPECT_EQ(api.GetSavedConfigurationId("Night ride"), 5);
  EXPECT_EQ(api.GetSavedConfigurationId("night ride"), 6);
  EXPECT_EQ(api.GetSavedConfigurationId("Day ride"), -1);
}

// --- against the reference server

const std::string kContent = std::string(CATALOGUE_TESTDATA) + "/../../content";

// The catalogue and the reference server use the same JSON folder, so a product id means the same
// on both sides.
struct CloudBuildsTest : ::testing::Test {
  testing::TestControllers c{kContent};
  testing::ReferenceServer reference{kContent + "/json"};

  void SetUp() override {
    c.api->SetEnabled(false);  // the catalogue is read here, without the start-up
    c.scene.Step(1.0f / 60);
    c.api->CreateProducts(*engine::Resources::LoadText("json/products_new"));
    c.api->CreateCategories(*engine::Resources::LoadText("json/categories_new"));
    c.api->CreateBrands(*engine::Resources::LoadText("json/brands_new"));
    c.api->BuildCategoryLists();
    // Requests take their address from serverUrl when they run, so a test can point it at another
    // server later.
    c.api->serverUrl = reference.url();
  }

  template <class Done>
  bool StepUntil(Done done) {
    // Gives up after 3000 frames, which is 50 seconds of scene time. Requests need real time as
    // well, so each frame also waits a little for the network. The condition is tested once more
    // at the end, so a last frame that meets it still counts.
    for (int i = 0; i < 3000 && !done(); ++i) {
      c.scene.Step(1.0f / 60);
      engine::Http::WaitForActivity(5);
    }
    return done();
  }
  // The message on screen once one is and every request has been answered.
  std::string NextMessage() {
    // A message can appear while more requests are running: a signed-in save asks for the own list
    // afterwards. Waiting for both keeps that reply out of the next step. If no message comes, the
    // text is empty and the caller's comparison fails.
    StepUntil([&] { return !c.ui->ShownMessageText().empty() && c.api->RunningTaskCount() == 0; });
    std::string text = c.ui->ShownMessageText();
    // Emptying the queue first leaves ShowNextMsg nothing to show, so the next call cannot return
    // this message again.
    c.ui->msgQueue.clear();
    c.ui->ShowNextMsg();
    return text;
  }
  void SignIn(const std::string& email) {
    bool created = false;
    // With the status check on, the callback runs only for a reply whose status is "ok". There is
    // no failure callback, so a refusal shows up as a timeout of the wait below.
    c.api->StartTask(c.api->CallPostCommand(
        ServerAPI::CommandEnvelope("create_user", engine::JsonBuilder::Object()
                                                      .Set("first_name", "Ada")
                                                      .Set("last_name", "Ramp")
                                                      .Set("email", email)
                                                      .Set("password", "night-ride-1"))
            .ToStructuredText(),
        [&](const std::string&) { created = true; }, {}, true));
    ASSERT_TRUE(StepUntil([&] { return created; }));
    c.api->LoginRequest(email, "night-ride-1");
    ASSERT_TRUE(StepUntil([&] { return c.api->logged; }));
    // Signing in asks for the three lists; their answers come before anything else here.
    ASSERT_TRUE(StepUntil([&] { return !c.api->list_configs_public.empty(); }));
    // A filled public list does not mean the other two have arrived; a late own list could replace
    // what a test has just saved.
    ASSERT_TRUE(StepUntil([&] { return c.api->RunningTaskCount() == 0; }));
    c.ui->msgQueue.clear();
    c.ui->ShowNextMsg();
  }
  // These are the catalogue's own objects, not copies: a variant set on one is still set when the
  // same id is fetched again.
  std::vector<std::shared_ptr<Product>> Parts(std::initializer_list<int> ids) {
    std::vector<std::shared_ptr<Product>> parts;
    for (int id : ids) parts.push_back(c.api->GetProduct(id));
    return parts;
  }
  // What the server now lists as the user's own builds.
  ServerAPI::BuildList ServerOwnList() {
    // Cleared first, so that builds left from before cannot pass for the server's reply.
    c.api->list_configs_own.clear();
    c.api->LoadSavedList();
    StepUntil([&] { return c.api->RunningTaskCount() == 0; });
    return c.api->list_configs_own;
  }
};

TEST_F(CloudBuildsTest, SaveListOverwriteAndDeleteAnOwnBuild) {
  SignIn("ada@example.com");
  EXPECT_TRUE(c.api->list_configs_own.empty());

  // A variant chosen on one part, none on the other: "null" is sent for it.
  auto parts = Parts({1202, 1302});
  ASSERT_TRUE(parts[0] && parts[1]);
  ASSERT_TRUE(parts[0]->colorSizeOption && !parts[0]->colorSizeOption->values.empty());
  parts[0]->selOptionValue = parts[0]->colorSizeOption->values.back();
  parts[1]->selOptionValue = nullptr;
  c.api->SaveConfiguration("Night ride", parts, {1202, 1302});
  EXPECT_EQ(NextMessage(), "Saved successfully");
  EXPECT_FALSE(c.loadingBar->activeSelf());
  EXPECT_EQ(c.ui->configLoadingBarCounter, 0);
  ASSERT_EQ(c.api->list_configs_own.size(), 1u);
  const int id = c.api->list_configs_own[0]->id;
  EXPECT_GT(id, 0);
  // The rack shows the build at the server's price, not at the 0 a save alone knows.
  EXPECT_GT(c.api->list_configs_own[0]->GetPriceInCustomCurrency("AUD"), 0);
  EXPECT_TRUE(c.api->CheckIfSavedConfigurationExists("Night ride"));

  // Asks the server again, so the checks below show what was stored and not what the client kept.
  auto listed = ServerOwnList();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->id, id);
  EXPECT_EQ(listed[0]->name, "Night ride");
  EXPECT_EQ(listed[0]->product_ids, (std::vector<int>{1202, 1302}));
  EXPECT_EQ(listed[0]->product_ids_with_sku,
            (std::vector<std::string>{parts[0]->selOptionValue->sku, "null"}));
  EXPECT_GT(listed[0]->GetPriceInCustomCurrency("AUD"), 0);

  // Overwriting keeps the id and replaces the parts.
  c.api->OverwriteSaveConfiguration("Night ride", Parts({1203}), {1203}, id);
  EXPECT_EQ(NextMessage(), "Overwrite Saved successfully");
  ASSERT_EQ(c.api->list_configs_own.size(), 1u);
  EXPECT_EQ(c.api->list_configs_own[0]->product_ids, (std::vector<int>{1203}));
  listed = ServerOwnList();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]->id, id);
  EXPECT_EQ(listed[0]->product_ids, (std::vector<int>{1203}));

  c.api->DeleteConfiguration(id);
  EXPECT_EQ(NextMessage(), "Build deleted");
  // Looked at before ServerOwnList, which clears this list itself and would hide a build left
  // behind.
  EXPECT_TRUE(c.api->list_configs_own.empty());
  EXPECT_TRUE(ServerOwnList().empty());
}

TEST_F(CloudBuildsTest, RefusalsAndFailuresLeaveTheOwnListAsItWas) {
  // Nobody signed in: the signed lists are not even asked for, and the server refuses a save.
  c.api->LoadSavedList();
  EXPECT_EQ(c.api->RunningTaskCount(), 0);
  c.api->SaveConfiguration("Night ride", Parts({1211}), {1211});
  EXPECT_EQ(NextMessage(), "Save failed");
  EXPECT_EQ(c.ui->configLoadingBarCounter, 0);
  EXPECT_TRUE(c.api->list_configs_own.empty());

  SignIn("bo@example.com");
  c.api->SaveConfiguration("Mine", Parts({1211}), {1211});
  EXPECT_EQ(NextMessage(), "Saved successfully");
  // Copies the list, not the builds. The comparisons below compare shared pointers, so they also
  // fail if a build was replaced by an equal one.
  auto before = c.api->list_configs_own;
  ASSERT_EQ(before.size(), 1u);

  // Build 1 is a seeded example build of nobody's: overwriting it is refused.
  c.api->OverwriteSaveConfiguration("Mine", Parts({1203}), {1203}, 1);
  EXPECT_EQ(NextMessage(), "Overwrite Save failed");
  c.api->DeleteConfiguration(1);
  EXPECT_EQ(NextMessage(), "Failed to delete build");
  EXPECT_EQ(c.api->list_configs_own, before);

  c.api->serverUrl = "http://127.0.0.1:1";  // offline
  c.api->SaveConfiguration("Mine 2", Parts({1211}), {1211});
  EXPECT_EQ(NextMessage(), "Save failed");
  // This build does belong to the user, so only the unreachable server can be the reason for the
  // failure.
  c.api->OverwriteSaveConfiguration("Mine", Parts({1203}), {1203}, before[0]->id);
  EXPECT_EQ(NextMessage(), "Overwrite Save failed");
  c.api->DeleteConfiguration(before[0]->id);
  EXPECT_EQ(NextMessage(), "Failed to delete build");
  EXPECT_EQ(c.api->list_configs_own, before);
  EXPECT_EQ(c.ui->configLoadingBarCounter, 0);
}

TEST_F(CloudBuildsTest, ASaveAnsweredWithoutAnIdHasNotSaved) {
  testing::ScriptedPeer peer;
  c.api->serverUrl = peer.url();
  auto parts = Parts({1211});
  parts[0]->selOptionValue = nullptr;
  // An error object, an empty body and an id of 0 all count as not saved: the id in the reply
  // decides, not the fact that one came.
  for (const char* answer : {R"({"status": "error"})", "", R"({"id": 0})"}) {
    peer.body = answer;
    c.api->SaveConfiguration("Night \"ride\"", parts, {1211});
    EXPECT_EQ(NextMessage(), "Save failed") << answer;
  }
  EXPECT_TRUE(c.api->list_configs_own.empty());
  peer.body = R"({"id": 41})";
  c.api->SaveConfiguration("Night \"ride\"", parts, {1211});
  EXPECT_EQ(NextMessage(), "Saved successfully");
  ASSERT_EQ(c.api->list_configs_own.size(), 1u);
  EXPECT_EQ(c.api->list_configs_own[0]->id, 41);

  std::lock_guard lock(peer.m);
  ASSERT_EQ(peer.bodies.size(), 4u);  // nobody is signed in: no own list is asked for after it
  // Ids are numbers here, while the cart writes them as text. The quotes in the name are escaped,
  // and the token is empty without a sign-in.
  EXPECT_EQ(peer.bodies[3], R"({"command":"save_config","parameters":{"name":"Night \"ride\"",)"
                            R"("products":[{"id":1211,"sku":"null"}]},"token":""})");
}

TEST_F(CloudBuildsTest, TheLibraryWithItsStaffPicks) {
  bool done = false;
  // The coroutine reaches its captures through the lambda object, so load has to stay a named
  // local until the task ends. A lambda called as a temporary would be gone at the first resume.
  auto load = [&]() -> engine::Task {
    co_await c.api->LoadLibrary();
    done = true;
  };
  c.api->StartTask(load());
  ASSERT_TRUE(StepUntil([&] { return done; }));
  auto& library = c.api->list_configs_library;
  ASSERT_GT(library.size(), 6u);
  int picks = 0;
  for (auto& build : library) {
    EXPECT_GT(build->bc_id, 0);
    EXPECT_EQ(build->id, build->bc_id);
    EXPECT_FALSE(build->product_ids.empty());
    EXPECT_EQ(build->product_ids.size(), build->product_ids_with_sku.size());
    auto product = c.api->GetProduct(build->bc_id);
    ASSERT_TRUE(product) << build->bc_id;
    // Checks both directions: a build marked archived while its product is in stock fails as well.
    EXPECT_EQ(build->archived, product->archived || product->inventory_level <= 0);
    if (build->staff_pick) {
      ++picks;
      EXPECT_FALSE(build->archived);
    }
  }
  EXPECT_EQ(picks, 6);
}

TEST_F(CloudBuildsTest, TheBuildOfTheWeekIsAskedAgainAtAGrowingPaceWhileItIsNotJson) {
  testing::ScriptedPeer peer;
  peer.body = "<html>busy</html>";
  c.api->serverUrl = peer.url();
  auto requests = [&] {
    std::lock_guard lock(peer.m);
    return peer.bodies.size();
  };
  c.api->StartTask(c.api->LoadCustomOfTheWeek());
  // Ten seconds of frames: asked at 0, then after 1, 2 and 4 more seconds.
  for (int frame = 0; frame < 600; ++frame) {
    // The waits between requests run on scene time, so 600 frames of 1/60 second count as ten
    // seconds however fast the loop runs.
    c.scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(2);
  }
  // Waits of 1, 2 and 4 seconds put the requests at about 0, 1, 3 and 7 seconds.
  EXPECT_EQ(requests(), 4u);
  EXPECT_FALSE(c.api->CustomOfTheWeekLoaded());
  {
    // The braces end the lock before frames run again and requests() takes it.
    std::lock_guard lock(peer.m);
    EXPECT_EQ(peer.bodies[0], R"({"command":"list_configs","parameters":{"type":"customs_week",)"
                              R"("currency_code":"AUD"},"token":""})");
    EXPECT_EQ(peer.contentTypes[0], "application/x-www-form-urlencoded");
    peer.body = Answer(R"({"id": 9, "name": "Week", "product_ids": [1211]})");
  }
  EXPECT_TRUE(StepUntil([&] { return c.api->CustomOfTheWeekLoaded(); }));
  EXPECT_EQ(c.api->list_configs_customoftheweek[0]->name, "Week");
  StepUntil([&] { return c.api->RunningTaskCount() == 0; });
  // Four busy replies and the good one: once the build has loaded, the asking stops.
  EXPECT_EQ(requests(), 5u);

  // A transport error ends it: nothing more is asked, and the list is empty.
  peer.status = 500;
  c.api->StartTask(c.api->LoadCustomOfTheWeek());
  StepUntil([&] { return c.api->RunningTaskCount() == 0; });
  // The build loaded above was still in the list, so this shows that the failed load cleared it.
  EXPECT_FALSE(c.api->CustomOfTheWeekLoaded());
  // Two seconds of frames, longer than the first wait of one second, so a further attempt would
  // have been counted.
  for (int frame = 0; frame < 120; ++frame) c.scene.Step(1.0f / 60);
  EXPECT_EQ(requests(), 6u);
}

}  // namespace
}  // namespace scooter
