// ServerAPI's start-up: the loading task, its retry, and the autosave on pause.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Files.h"
#include "engine/net/Http.h"
#include "engine/text/Collation.h"
#include "engine/text/TextEncoding.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;
using testing::TestControllers;

// Drives the start-up through complete controllers and reads the outcome from the captured log,
// the controllers' public state and the files on disk. Stepping the scene is what moves the
// loading task on, so tests put files, addresses and settings in place first and step afterwards.
// Positions in the log stand for the order of the steps, and the loading bar counter for the loads
// still open. Some tests damage a copied catalogue document to force retries, others pause the
// application to see what becomes of the autosave.
const char* kCounts =
    "Decks: 2\nHeadsets: 1\nForks: 2\nBars: 2\nClamps: 2\nGrips: 1\nWheels: 2\nGriptapes: "
    "1\nCompression: 1\n";
const char* kRetryMessage = "Data loading failed\nRetrying...";

// A copy of the fixture catalogue whose documents a test may break and mend.
struct ContentCopy {
  std::string path;
  ContentCopy() {
    // mkdtemp writes the unique name over the X's, so the template must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/scooter_content_XXXXXX";
    path = mkdtemp(tmpl);
    fs::copy(CATALOGUE_TESTDATA, path, fs::copy_options::recursive);
  }
  ~ContentCopy() {
    // With an error_code a failed removal is ignored; the other overload could throw out of the
    // destructor and end the process.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  void Write(const std::string& document, const std::string& text) const {
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on.
    ASSERT_TRUE(engine::Files::WriteAllBytes(path + "/json/" + document + ".json", text));
  }
  void Restore(const std::string& document) const {
    // Without overwrite_existing, copy_file would throw because the damaged document is already
    // there.
    fs::copy_file(std::string(CATALOGUE_TESTDATA) + "/json/" + document + ".json",
                  path + "/json/" + document + ".json", fs::copy_options::overwrite_existing);
  }
};

// Position of the first log line holding `part`, or -1.
int LineOf(const engine::LogCapture& log, const std::string& part) {
  auto& lines = log.Lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].text.find(part) != std::string::npos) return static_cast<int>(i);
  return -1;
}

int CountPart(const engine::LogCapture& log, const std::string& part) {
  int n = 0;
  // The comparison adds 0 or 1, so a line that holds `part` twice still counts once.
  for (auto& l : log.Lines()) n += l.text.find(part) != std::string::npos;
  return n;
}

// The closing quote is part of the pattern, so a name does not match a longer one that begins with
// it.
std::string Event(const std::string& name) { return "\"event\":\"" + name + "\""; }

// A configurator server stand-in on 127.0.0.1 that records what is posted to "/".
struct LocalServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Guards the two lists below, which the server fills from its own threads while the test reads
  // them.
  std::mutex m;
  std::vector<std::string> bodies;
  std::vector<std::string> contentTypes;

  LocalServer() {
    server.set_tcp_nodelay(true);
    // Each connection closes after one answer, so no idle one is left open when the destructor
    // stops the server.
    server.set_keep_alive_max_count(1);
    server.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      bodies.push_back(req.body);
      contentTypes.push_back(req.get_header_value("Content-Type"));
      res.set_content("{\"products\": []}", "application/json");
    });
    // Binding happens before the thread starts, so the port is already known when the constructor
    // returns and url() can be used.
    port = server.bind_to_any_port("127.0.0.1");
    // Only the accept loop runs in the thread. The constructor then waits until the server is
    // running, so a test may post at once.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~LocalServer() {
    // stop() makes listen_after_bind return. The join has to follow, since destroying a joinable
    // std::thread terminates the process.
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  size_t Received() {
    std::lock_guard lock(m);
    return bodies.size();
  }
};

// Steps frames until `done` or the frame budget is spent, letting transfers progress.
bool StepUntil(engine::Scene& scene, const std::function<bool()>& done, int maxFrames = 600) {
  for (int i = 0; i < maxFrames; ++i) {
    // Tested before each frame, so a condition that already holds costs no step.
    if (done()) return true;
    scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(10);
  }
  // Catches a condition that became true only in the last frame.
  return done();
}

std::vector<int> SelectedIds(const ProductsManager& pm) {
  std::vector<int> ids;
  for (auto& p : pm.selectedProducts) ids.push_back(p->id);
  return ids;
}

// The lists run in parallel, and "null" stands for a product without a chosen variant: {701, 101}
// with {"null", "APX-DECK-BLU"} gives 101 a variant and 701 none.
void WriteAutosave(const std::vector<int>& ids, const std::vector<std::string>& skus) {
  Configuration c;
  c.name = "autosave";
  c.product_ids = ids;
  c.product_ids_with_sku = skus;
  ASSERT_TRUE(SaveLoad::SaveToFile(c, SaveLoad::AutosaveFilename));
}

struct StartupTest : ::testing::Test {
  // The locale is set through a static call, so fixing it for each test keeps results from
  // depending on what ran before.
  void SetUp() override { engine::Collation::SetLocale("en"); }
};

TEST_F(StartupTest, WithoutAutosaveTheStartUpRunsInOrderAndEndsReadyWithTheDefaultScooter) {
  TestControllers t;
  // Beginning logged in makes the false expected below proof that the start-up logs the user out.
  t.loggedIn->SetValue(true);
  // Capturing has to begin before the first step, or the earliest lines, CreateProducts among
  // them, would be missed.
  engine::LogCapture log;
  ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends

  EXPECT_TRUE(t.api->IsReady());
  EXPECT_TRUE(t.api->startDataLoaded);
  EXPECT_FALSE(t.loggedIn->Value());
  EXPECT_EQ(t.ui->configLoadingBarCounter, 0);
  EXPECT_FALSE(t.loadingBar->activeSelf());
  EXPECT_EQ(t.api->allProducts.size(), 15u);
  EXPECT_EQ(t.api->allCategories.size(), 9u);
  EXPECT_EQ(t.api->allBrands.size(), 3u);
  EXPECT_TRUE(log.Contains(kCounts));

  // The fixed order of the loading task's steps.
  std::vector<int> order = {
      LineOf(log, "CreateProducts"),           LineOf(log, "ALL PRODUCTS: 15"),
      LineOf(log, "ALL CATEGORIES: 9"),        LineOf(log, "ALL BRANDS: 3"),
      LineOf(log, "GanerateCategories()"),     LineOf(log, "Decks: 2"),
      LineOf(log, "LoadManager.Initialize()"), LineOf(log, "CreateStartScooter()"),
  };
  // LineOf gives -1 for a missing line, and a -1 in first place would still count as sorted, so
  // presence is checked separately.
  for (int at : order) EXPECT_GE(at, 0);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // This line goes with a restored selection, as the autosave test shows, so its absence confirms
  // the default path.
  EXPECT_EQ(LineOf(log, "UpdateActiveProducts"), -1);

  // The part-model arrays are sized from the per-category lists.
  EXPECT_TRUE(t.loader->initialized());
  // The sizes repeat kCounts: two decks, one compression, one griptape.
  EXPECT_EQ(t.loader->deckPrefabs.size(), 2u);
  EXPECT_EQ(t.loader->compressionPrefabs.size(), 1u);
  EXPECT_EQ(t.loader->griptapesPrefabs.size(), 1u);
  EXPECT_TRUE(SelectedIds(*t.products).empty());
}

TEST_F(StartupTest, TheStartUpRequestIsAFormPostToTheChosenServerAndIsNotAwaited) {
  EXPECT_EQ(ServerAPI::StartupRequestBody("AUD"),
            R"({"command":"get_products", "parameters":{"currency_code":"AUD", )"
            R"("products":[  ], "version":"2"}})");
  // E2 82 AC is three bytes but one character, so a single question mark comes out.
  EXPECT_EQ(ServerAPI::StartupRequestBody("\xE2\x82\xAC"),  // sent as ASCII
            R"({"command":"get_products", "parameters":{"currency_code":"?", )"
            R"("products":[  ], "version":"2"}})");

  LocalServer server;
  for (bool test : {false, true}) {
    TestControllers t;
    // The chosen address gets the request; the other one leads nowhere.
    t.api->serverUrl = test ? "http://127.0.0.1:1" : server.url();
    t.api->testServerURL = test ? server.url() : "http://127.0.0.1:1";
    t.api->useTsesAPI = test;
    // The server outlives both rounds, so the second round must see the count grow; a count above
    // zero would prove nothing there.
    const size_t before = server.Received();
    ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends
    EXPECT_TRUE(t.api->IsReady());  // the loading did not wait for the answer
    // In the test round serverUrl began as the dead address, so this holds only if the start-up
    // has put the test address in its place.
    EXPECT_EQ(t.api->serverUrl, server.url());
    ASSERT_TRUE(StepUntil(t.scene, [&] { return server.Received() > before; })) << test;
    // Received() locks the same non-recursive mutex, so it must not be called while this lock is
    // held.
    std::lock_guard lock(server.m);
    EXPECT_EQ(server.bodies.back(), ServerAPI::StartupRequestBody("AUD"));
    EXPECT_EQ(server.contentTypes.back(), "application/x-www-form-urlencoded");
  }
}

TEST_F(StartupTest, TheStartUpRequestCarriesTheCurrencyTheSettingsHoldAtThatMoment) {
  LocalServer server;
  TestControllers t;
  t.api->serverUrl = server.url();
  UserSettings stored;
  stored.currencyCode = "EUR";
  // The start-ups in the test before send AUD, so EUR can only come from this file, which has to
  // exist before the first step.
  ASSERT_TRUE(SaveLoad::SaveToFile(stored, SaveLoad::SettingsFilename));
  t.scene.Step(0.1f);  // the UI started first and read the settings file
  ASSERT_TRUE(StepUntil(t.scene, [&] { return server.Received() > 0; }));
  std::lock_guard lock(server.m);
  EXPECT_NE(server.bodies.back().find("\"currency_code\":\"EUR\""), std::string::npos);
}

TEST_F(StartupTest, TheAutosaveIsRestoredIntoTheSelectionWithItsVariants) {
  TestControllers t;
  // Saved out of category order, so the 101, 201, 701 expected below shows that the order comes
  // from the selection and not from the file.
  WriteAutosave({701, 101, 201}, {"null", "APX-DECK-BLU", "null"});
  engine::LogCapture log;
  ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends
  ASSERT_TRUE(t.api->IsReady());
  EXPECT_EQ(SelectedIds(*t.products), (std::vector<int>{101, 201, 701}));  // category order
  auto deck = t.api->GetProduct(101);
  ASSERT_TRUE(deck->selOptionValue);
  EXPECT_EQ(deck->selOptionValue->sku, "APX-DECK-BLU");
  // Restored parts must not count as user actions, so the undo list stays empty and its index at
  // 0.
  EXPECT_TRUE(t.products->lastUserActions.empty());
  EXPECT_EQ(t.products->undoIndex, 0);
  EXPECT_TRUE(log.Contains("ScooterBuilder.ChangeBoard(101)"));
  EXPECT_TRUE(log.ContainsPart("ScooterBuilder.ChangeWheels(701)"));
  // LineOf finds the first occurrence, so this rules out an update after each single part: the
  // first one comes only when the wheels, last in category order, are placed.
  EXPECT_GT(LineOf(log, "UpdateActiveProducts"), LineOf(log, "ChangeWheels(701)"));
  // The restored parts load their models in the frames after; each load releases the bar.
  EXPECT_TRUE(StepUntil(t.scene, [&] { return t.ui->configLoadingBarCounter == 0; }));
  EXPECT_FALSE(t.loadingBar->activeSelf());
}

TEST_F(StartupTest, ATruncatedAutosaveBuildsTheDefaultScooter) {
  TestControllers t;
  WriteAutosave({101, 201}, {"null", "null"});
  std::string path = SaveLoad::PathOf(SaveLoad::AutosaveFilename);
  std::string whole = *engine::Files::ReadAllBytes(path);
  // Half of the bytes no longer make a readable save. The start-up then takes the default path as
  // a whole and does not restore the part that is left.
  ASSERT_TRUE(engine::Files::WriteAllBytes(path, whole.substr(0, whole.size() / 2)));
  engine::LogCapture log;
  ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends
  EXPECT_TRUE(t.api->IsReady());
  EXPECT_TRUE(log.ContainsPart("CreateStartScooter()"));
  EXPECT_FALSE(log.ContainsPart("ChangeBoard"));
  EXPECT_TRUE(SelectedIds(*t.products).empty());
}

TEST_F(StartupTest, ABrokenDocumentIsRetriedWithAGrowingWaitAndOneMessagePerAttempt) {
  ContentCopy content;
  // This is valid JSON without "products", so the failure comes from the missing member and not
  // from the parser.
  content.Write("products_new", R"({"items": []})");
  TestControllers t(content.path);
  engine::LogCapture log;
  t.scene.Step(0.1f);  // attempt 1 fails at once

  EXPECT_FALSE(t.api->IsReady());
  EXPECT_EQ(CountPart(log, Event("loading_failed_products")), 1);
  EXPECT_TRUE(log.Contains("Attempting second load!"));
  EXPECT_EQ(t.ui->ShownMessageText(), kRetryMessage);
  EXPECT_EQ(t.ui->msgTimer, 4);
  // The failed task did nothing more: no categories, no UI, no part-model loader.
  EXPECT_FALSE(log.ContainsPart("ALL CATEGORIES"));
  EXPECT_FALSE(log.ContainsPart("SetupUI"));
  EXPECT_FALSE(log.ContainsPart("LoadManager.Initialize"));
  EXPECT_TRUE(t.api->allProducts.empty());
  // The new attempt shows the indicator again and waits.
  EXPECT_EQ(t.ui->configLoadingBarCounter, 1);
  EXPECT_TRUE(t.loadingBar->activeSelf());
  // Only the waiting attempt is left, so the failed task has ended and did not stay behind as a
  // second one.
  EXPECT_EQ(t.api->RunningTaskCount(), 1);

  // Attempts at about 0 s, 2 s, 6 s and 14 s: the wait doubles.
  std::vector<int> failuresAt;
  int failures = 1;
  for (int frame = 2; frame <= 150; ++frame) {
    t.scene.Step(0.1f);
    int now = log.Count("Attempting second load!");
    if (now != failures) failuresAt.push_back(frame);
    failures = now;
  }
  // One frame is 0.1 s and the first failure was in frame 1. The gaps of 20, 40 and 80 frames are
  // waits of 2 s, 4 s and 8 s.
  EXPECT_EQ(failuresAt, (std::vector<int>{21, 61, 141}));
  EXPECT_EQ(CountPart(log, Event("loading_failed_products")), 4);
  // One message per attempt, shown one after the other, none dropped.
  EXPECT_EQ(log.Count(std::string("Message: ") + kRetryMessage), 4);
  EXPECT_EQ(t.ui->configLoadingBarCounter, 1);

  content.Restore("products_new");
  // After the failure in frame 141 the next wait is 16 s, or 160 frames. Nine of them had passed
  // by frame 150, so about 151 remain and 170 are enough.
  for (int frame = 0; frame < 170 && !t.api->IsReady(); ++frame) t.scene.Step(0.1f);
  EXPECT_TRUE(t.api->IsReady());
  EXPECT_EQ(t.api->allProducts.size(), 15u);
  EXPECT_EQ(t.ui->configLoadingBarCounter, 0);
  EXPECT_FALSE(t.loadingBar->activeSelf());
  // Five attempts ran, but the four failed ones stopped before the counts were logged.
  EXPECT_EQ(log.Count(kCounts), 1);
}

TEST_F(StartupTest, EachDocumentNamesItselfInTheFailureEvent) {
  struct Case {
    const char* document;
    const char* text;
    const char* event;
    // A line that the failing attempt still reaches. Together the rows show that products are read
    // before categories, and categories before brands.
    const char* lastRead;
  };
  // The damage differs in kind too: an empty file, valid JSON with another member, and JSON cut
  // short.
  for (auto c : {Case{"products_new", "", "loading_failed_products", "CreateProducts"},
                 Case{"categories_new", R"({"products": []})", "loading_failed_categories",
                      "ALL PRODUCTS: 15"},
                 Case{"brands_new", "[1, 2", "loading_failed_brands", "ALL CATEGORIES: 9"}}) {
    ContentCopy content;
    content.Write(c.document, c.text);
    TestControllers t(content.path);
    engine::LogCapture log;
    t.scene.Step(0.1f);
    EXPECT_EQ(CountPart(log, Event(c.event)), 1) << c.document;
    EXPECT_GE(LineOf(log, c.lastRead), 0) << c.document;
    EXPECT_FALSE(log.ContainsPart("SetupUI")) << c.document;
    EXPECT_FALSE(t.api->IsReady());
  }
}

TEST_F(StartupTest, ARetryFromReadyKeepsOtherLoadsOnTheIndicatorAndLogsOut) {
  TestControllers t;
  ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends
  ASSERT_TRUE(t.api->IsReady());
  t.ui->ShowLoadingBarForConfigurator();  // a part model still loading
  t.loggedIn->SetValue(true);

  t.api->MakeNewLoadingAttempt("products");  // as an unreadable compatibility answer does
  EXPECT_FALSE(t.loggedIn->Value());
  // One hold belongs to the part model and one to the new attempt. A retry that reset the counter
  // would lose the first.
  EXPECT_EQ(t.ui->configLoadingBarCounter, 2);
  // 40 frames of 0.1 s make 4 s, which covers the first wait of 2 s.
  for (int i = 0; i < 40 && !t.api->IsReady(); ++i) t.scene.Step(0.1f);
  ASSERT_TRUE(t.api->IsReady());
  EXPECT_EQ(t.ui->configLoadingBarCounter, 1);
  EXPECT_TRUE(t.loadingBar->activeSelf());  // the part load is still running
  t.ui->HideLoadingBarConfigurator();
  EXPECT_EQ(t.ui->configLoadingBarCounter, 0);
  EXPECT_FALSE(t.loadingBar->activeSelf());
}

TEST_F(StartupTest, PausingWritesTheSelectionAndTheSettings) {
  TestControllers t;
  ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends
  // 201 is selected first, yet the file below lists 101 before it, because the selection keeps
  // category order.
  ASSERT_TRUE(t.products->SelectProduct(201));
  ASSERT_TRUE(t.products->SelectProduct(101, "APX-DECK-BLK"));
  t.ui->UserSettings().currencyCode = "USD";

  // No frame is stepped between this call and the reads below, so both files must be written
  // before it returns.
  t.scene.SetApplicationPaused(true);
  auto saved = std::make_shared<Configuration>();
  ASSERT_TRUE(SaveLoad::LoadFromFile(saved, SaveLoad::AutosaveFilename));
  EXPECT_EQ(saved->name, "autosave");
  EXPECT_EQ(saved->product_ids, (std::vector<int>{101, 201}));
  EXPECT_EQ(saved->product_ids_with_sku, (std::vector<std::string>{"APX-DECK-BLK", "null"}));
  UserSettings settings;
  ASSERT_TRUE(SaveLoad::LoadFromFile(settings, SaveLoad::SettingsFilename));
  EXPECT_EQ(settings.currencyCode, "USD");

  // Returning from the background writes nothing.
  SaveLoad::DeleteFile(SaveLoad::AutosaveFilename);
  t.scene.SetApplicationPaused(false);
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::AutosaveFilename)));
}

TEST_F(StartupTest, AnEmptySelectionOrACompleteScooterDeletesTheAutosave) {
  TestControllers t;
  ASSERT_TRUE(StepUntil(t.scene, [&] { return t.api->IsReady(); }));  // the manifest load ends
  const std::string autosave = SaveLoad::PathOf(SaveLoad::AutosaveFilename);
  const std::string settings = SaveLoad::PathOf(SaveLoad::SettingsFilename);

  // Planting an autosave first makes its absence after the pause proof of a deletion and not just
  // of a write that never happened.
  WriteAutosave({101}, {"null"});
  t.scene.SetApplicationPaused(true);
  EXPECT_FALSE(engine::Files::Exists(autosave));
  EXPECT_TRUE(engine::Files::Exists(settings));

  // The first pause wrote the settings, so they are removed here; otherwise the old file would
  // hide whether the second pause writes them.
  SaveLoad::DeleteFile(SaveLoad::SettingsFilename);
  WriteAutosave({101}, {"null"});
  t.products->SelectProduct(101);
  t.products->completeScooter = std::make_shared<Configuration>();
  t.products->completeScooter->bc_id = 901;
  t.scene.SetApplicationPaused(true);
  EXPECT_FALSE(engine::Files::Exists(autosave));
  EXPECT_FALSE(engine::Files::Exists(settings));  // not written for a complete scooter
}

TEST_F(StartupTest, PausingBeforeTheBuildIsRestoredKeepsTheAutosave) {
  ContentCopy content;
  content.Write("brands_new", "not json");
  TestControllers t(content.path);
  WriteAutosave({101, 201}, {"null", "null"});
  t.scene.Step(0.1f);  // the catalogue keeps failing: nothing restored yet
  ASSERT_FALSE(t.api->IsReady());
  // The selection is empty at this point, which after a finished start-up would delete the
  // autosave. Before the restore, an empty selection says nothing about the saved build, so the
  // file has to stay.
  t.scene.SetApplicationPaused(true);
  auto saved = std::make_shared<Configuration>();
  ASSERT_TRUE(SaveLoad::LoadFromFile(saved, SaveLoad::AutosaveFilename));
  EXPECT_EQ(saved->product_ids, (std::vector<int>{101, 201}));
  EXPECT_TRUE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::SettingsFilename)));

  content.Restore("brands_new");
  for (int i = 0; i < 40 && !t.api->IsReady(); ++i) t.scene.Step(0.1f);
  ASSERT_TRUE(t.api->IsReady());
  // The retry finds the file that the pause left alone and restores both parts from it.
  EXPECT_EQ(SelectedIds(*t.products), (std::vector<int>{101, 201}));
}

}  // namespace
}  // namespace scooter
