/*
 * Checks the local record files by saving, reading the raw bytes back, damaging them on purpose
 * and loading again. Each SaveLoadTest case opens with a TempDataDir, since PathOf resolves names
 * against the current data folder. Loads are judged by the returned bool and by what became of the
 * holder. Two tests use the operating system, a dead child process and a file size limit, to reach
 * states an ordinary save does not leave. The last two tests need no files and read JSON text
 * straight into records.
 */
#include "catalogue/SaveLoad.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "catalogue/Configuration.h"
#include "catalogue/JsonHelper.h"
#include "catalogue/ProductPrice.h"
#include "catalogue/SerializationHelper.h"
#include "catalogue/UserSettings.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Files.h"
#include "engine/text/TextEncoding.h"

namespace scooter {
namespace {

using testing::TempDataDir;

std::string FileText(const std::string& name) {
  auto bytes = engine::Files::ReadAllBytes(SaveLoad::PathOf(name));
  if (!bytes) return "<missing>";
  auto text = engine::TextEncoding::Utf16LEToUtf8(*bytes);
  return text ? *text : "<not UTF-16>";
}

TEST(SaveLoadTest, DefaultSettingsAreUtf16TextWithTheMembersInOrder) {
  TempDataDir dir;
  ASSERT_TRUE(SaveLoad::SaveToFile(UserSettings(), SaveLoad::SettingsFilename));
  auto bytes = engine::Files::ReadAllBytes(dir.path + "/newusersettings");
  ASSERT_TRUE(bytes.has_value());
  const std::string json =
      R"({"currencyCode":"AUD","currencySubmited":false,"preferredLanguage":10})";
  EXPECT_EQ(*bytes, engine::TextEncoding::Utf8ToUtf16LE(json));  // no byte-order mark
  // The length 4 is given because the literal holds NUL bytes, which would otherwise end it after
  // the brace. The brace in first place shows that no mark precedes it, and its zero byte coming
  // second shows the little-endian order.
  EXPECT_EQ(bytes->substr(0, 4), std::string("{\0\"\0", 4));

  auto holder = std::make_shared<UserSettings>();
  holder->currencyCode = "EUR";
  ASSERT_TRUE(SaveLoad::LoadFromFile(holder, SaveLoad::SettingsFilename));
  EXPECT_EQ(holder->currencyCode, "AUD");
  EXPECT_FALSE(holder->currencySubmited);
  EXPECT_EQ(holder->preferredLanguage, LanguageCode::English);
}

TEST(SaveLoadTest, SettingsRoundTripAndForeignMembersAreIgnored) {
  TempDataDir dir;
  UserSettings s;
  s.currencyCode = "EUR";
  s.currencySubmited = true;
  s.preferredLanguage = LanguageCode::French;
  ASSERT_TRUE(SaveLoad::SaveToFile(s, SaveLoad::SettingsFilename));
  UserSettings back;
  ASSERT_TRUE(SaveLoad::LoadFromFile(back, SaveLoad::SettingsFilename));
  EXPECT_EQ(back.currencyCode, "EUR");
  EXPECT_TRUE(back.currencySubmited);
  EXPECT_EQ(back.preferredLanguage, LanguageCode::French);

  // A file made by hand, with one unknown member and two known ones left out. The load starts from
  // a fresh record, so the gaps take defaults and not the values saved before.
  ASSERT_TRUE(engine::Files::WriteAllBytes(
      SaveLoad::PathOf(SaveLoad::SettingsFilename),
      engine::TextEncoding::Utf8ToUtf16LE(R"({"extra":[1,2],"currencySubmited":true})")));
  UserSettings partial;
  ASSERT_TRUE(SaveLoad::LoadFromFile(partial, SaveLoad::SettingsFilename));
  EXPECT_EQ(partial.currencyCode, "AUD");  // missing member: the default
  EXPECT_TRUE(partial.currencySubmited);
}

TEST(SaveLoadTest, AutosaveWithoutVariantsStoresNullForEveryProduct) {
  TempDataDir dir;
  std::vector<std::shared_ptr<Product>> selection;
  for (int id : {101, 201}) {
    auto p = std::make_shared<Product>();
    p->id = id;
    selection.push_back(p);
  }
  ASSERT_TRUE(SaveLoad::SaveToFile(Configuration(selection), SaveLoad::AutosaveFilename));
  // The whole text is compared because records are read by member name: under another spelling,
  // the value in files already saved would be ignored on load.
  EXPECT_EQ(FileText(SaveLoad::AutosaveFilename),
            R"({"id":0,"bc_id":-1,"name":"autosave","autor":"",)"
            R"("price":{"amount":0,"currency_token":"","currency_code":""},"prices":[],)"
            R"("discount_price":{"amount":0,"currency_token":"","currency_code":""},)"
            R"("discount_prices":[],"created":"","recomended":0,"popular":0,"categories":"",)"
            R"("product_ids":[101,201],"product_ids_with_sku":["null","null"],)"
            R"("staff_pick":false,"archived":false})");
  auto back = std::make_shared<Configuration>();
  ASSERT_TRUE(SaveLoad::LoadFromFile(back, SaveLoad::AutosaveFilename));
  EXPECT_EQ(back->name, "autosave");
  EXPECT_EQ(back->product_ids, (std::vector<int>{101, 201}));
  EXPECT_EQ(back->product_ids_with_sku, (std::vector<std::string>{"null", "null"}));
}

TEST(SaveLoadTest, MissingTruncatedOrForeignFilesCountAsMissingAndKeepTheHolder) {
  TempDataDir dir;
  auto holder = std::make_shared<Configuration>();
  holder->name = "kept";
  auto* original = holder.get();
  EXPECT_FALSE(SaveLoad::LoadFromFile(holder, SaveLoad::AutosaveFilename));  // no file

  Configuration saved;
  saved.name = "autosave";
  saved.product_ids = {101, 201, 301};
  ASSERT_TRUE(SaveLoad::SaveToFile(saved, SaveLoad::AutosaveFilename));
  std::string path = SaveLoad::PathOf(SaveLoad::AutosaveFilename);
  std::string whole = *engine::Files::ReadAllBytes(path);
  // Each character takes two bytes here, so of two neighbouring lengths the odd one cuts a
  // character in half, while the even one leaves valid UTF-16 whose JSON breaks off. Decoding and
  // parsing thus each get a broken input.
  for (size_t cut : {whole.size() / 2, whole.size() / 2 + 1}) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, whole.substr(0, cut)));
    EXPECT_FALSE(SaveLoad::LoadFromFile(holder, SaveLoad::AutosaveFilename)) << cut;
  }
  // The first text has 8 bytes, which pair up into 4 valid UTF-16 units, so it is the JSON step
  // that refuses it. The second is sound JSON but an array, not a record; the third is an empty
  // file.
  for (std::string junk : {std::string("{\"id\":1}"),  // UTF-8, not UTF-16
                           engine::TextEncoding::Utf8ToUtf16LE("[1,2,3]"), std::string()}) {
    ASSERT_TRUE(engine::Files::WriteAllBytes(path, junk));
    EXPECT_FALSE(SaveLoad::LoadFromFile(holder, SaveLoad::AutosaveFilename));
  }
  // The same address and name show that the holder is replaced only after a successful read.
  EXPECT_EQ(holder.get(), original);
  EXPECT_EQ(holder->name, "kept");
}

TEST(SaveLoadTest, AFolderInThePlaceOfAFileCountsAsMissingAndIsLogged) {
  TempDataDir dir;
  ASSERT_TRUE(engine::Files::CreateDirectory(SaveLoad::PathOf(SaveLoad::AutosaveFilename)));
  engine::LogCapture log;
  auto holder = std::make_shared<Configuration>();
  EXPECT_FALSE(SaveLoad::LoadFromFile(holder, SaveLoad::AutosaveFilename));
  EXPECT_TRUE(log.ContainsPart("newautosave is a folder"));
}

// Writes killed before their rename leave temporary files; the next start removes those of
// processes that are gone and nothing else.
TEST(SaveLoadTest, StaleTemporaryFilesOfDeadWritersAreRemovedAtStart) {
  TempDataDir dir;
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_GT(dead, 0);
  // Until it is waited for, an ended child still holds its process id; afterwards the id names no
  // running process.
  waitpid(dead, nullptr, 0);
  const std::string autosave = SaveLoad::PathOf(SaveLoad::AutosaveFilename);
  const std::string settings = SaveLoad::PathOf(SaveLoad::SettingsFilename);
  const std::string stale[] = {autosave + ".tmp" + std::to_string(dead) + "_0",
                               settings + ".tmp" + std::to_string(dead) + "_7"};
  // Three reasons to stay: the writer is alive, the tail is not a process id and a number, and the
  // base name is not one of the three files.
  const std::string kept[] = {autosave + ".tmp" + std::to_string(::getpid()) + "_3",  // ours
                              autosave + ".tmpnotes", dir.path + "/other.tmp1_1"};
  for (auto& p : stale) ASSERT_TRUE(engine::Files::WriteAllBytes(p, "half"));
  for (auto& p : kept) ASSERT_TRUE(engine::Files::WriteAllBytes(p, "keep"));
  SaveLoad::RemoveStaleTemporaryFiles();
  for (auto& p : stale) EXPECT_FALSE(engine::Files::Exists(p)) << p;
  for (auto& p : kept) EXPECT_TRUE(engine::Files::Exists(p)) << p;
}

TEST(SaveLoadTest, DeleteFileRemovesAnExistingFileAndIgnoresAMissingOne) {
  TempDataDir dir;
  SaveLoad::DeleteFile(SaveLoad::DataFilename);  // nothing there
  ASSERT_TRUE(SaveLoad::SaveToFile(UserSettings(), SaveLoad::DataFilename));
  EXPECT_TRUE(engine::Files::Exists(dir.path + "/newautosavebackup"));
  SaveLoad::DeleteFile(SaveLoad::DataFilename);
  EXPECT_FALSE(engine::Files::Exists(dir.path + "/newautosavebackup"));
}

TEST(SaveLoadTest, SavingCreatesTheFolderAndReportsAFolderThatCannotBe) {
  TempDataDir dir;
  engine::Application::SetPersistentDataPath(dir.path + "/nested/data");
  EXPECT_TRUE(SaveLoad::SaveToFile(UserSettings(), SaveLoad::SettingsFilename));
  EXPECT_TRUE(engine::Files::Exists(dir.path + "/nested/data/newusersettings"));

  // A plain file where a parent folder is needed blocks the creation whatever the user's rights; a
  // read-only folder would not stop root.
  ASSERT_TRUE(engine::Files::WriteAllBytes(dir.path + "/plainfile", "x"));
  engine::Application::SetPersistentDataPath(dir.path + "/plainfile/data");
  engine::LogCapture log;
  EXPECT_FALSE(SaveLoad::SaveToFile(UserSettings(), SaveLoad::SettingsFilename));
  EXPECT_TRUE(log.ContainsPart("Cannot create the folder"));
}

TEST(SaveLoadTest, AFailedWriteLeavesThePreviousFileWhole) {
  TempDataDir dir;
  Configuration old;
  old.name = "autosave";
  old.product_ids = {101};
  ASSERT_TRUE(SaveLoad::SaveToFile(old, SaveLoad::AutosaveFilename));
  const std::string before = FileText(SaveLoad::AutosaveFilename);

  Configuration big;
  big.name = "autosave";
  // 2000 ids written as "101," are about 8000 characters, or 16,000 bytes in UTF-16, far over the
  // 1024 allowed below.
  big.product_ids.assign(2000, 101);
  // A file size limit makes the write fail half way, as a full disk would.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Passing the limit raises SIGXFSZ, which ends the process by default; when ignored, the write
  // returns an error instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = SaveLoad::SaveToFile(big, SaveLoad::AutosaveFilename);
  // Limit and handler go back before the checks, so that later writes in this process run under
  // normal conditions.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(FileText(SaveLoad::AutosaveFilename), before);
}

TEST(JsonHelperTest, ReadsArraysOfRecordsByMemberName) {
  // An empty array is a success with no records; nullopt is for text that is no array, which
  // includes the valid JSON of the last two bad cases.
  auto empty = JsonHelper::getJsonArray<ProductPrice>("[]");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  for (const char* bad : {"", "not json", "[1,", "{\"amount\": 1}", "5"})
    EXPECT_FALSE(JsonHelper::getJsonArray<ProductPrice>(bad).has_value()) << bad;
  // A wrong or missing member does not spoil the array: the quoted "3" leaves amount at 0, and {}
  // still counts as the third record.
  auto prices = JsonHelper::getJsonArray<ProductPrice>(
      R"([{"currency_code":"AUD","amount":12.5,"currency_token":"$"},{"amount":"3"},{}])");
  ASSERT_TRUE(prices.has_value());
  ASSERT_EQ(prices->size(), 3u);
  EXPECT_FLOAT_EQ((*prices)[0].amount, 12.5f);
  EXPECT_EQ((*prices)[0].currency_code, "AUD");
  EXPECT_EQ((*prices)[0].currency_token, "$");
  EXPECT_EQ((*prices)[1].amount, 0);  // the serialiser reads numbers only as numbers
}

TEST(SerializationHelperTest, ReadsTheLocalizationDocumentShape) {
  // 10 and 14 are the stored numbers of English and French. "translations" names two levels, the
  // words and, inside each word, its texts by language; the entry without a text reads as empty.
  SerializationHelper doc;
  ASSERT_TRUE(engine::RecordJson::Read(
      R"({"locales":[10,14],"translations":[{"wordKey":"deals","translations":[)"
      R"({"language":14,"translation":"offres"},{"language":10}]}]})",
      doc));
  EXPECT_EQ(doc.locales, (std::vector<LanguageCode>{LanguageCode::English, LanguageCode::French}));
  ASSERT_EQ(doc.translations.size(), 1u);
  EXPECT_EQ(doc.translations[0].wordKey, "deals");
  ASSERT_EQ(doc.translations[0].translations.size(), 2u);
  EXPECT_EQ(doc.translations[0].translations[0].translation, "offres");
  EXPECT_EQ(doc.translations[0].translations[1].language, LanguageCode::English);
  EXPECT_EQ(doc.translations[0].translations[1].translation, "");
}

}  // namespace
}  // namespace scooter
