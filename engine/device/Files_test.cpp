/*
 * Tests Files against real files in a fresh folder per test: path joining, the round trip of
 * bytes, and what a failed or repeated write leaves behind. One test carries a settings record
 * through JSON and UTF-16 to disk and back, then feeds the reader truncated copies. The last test
 * covers the order in which Application picks its data folder.
 */
#include "engine/device/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <string>

#include "engine/device/Application.h"
#include "engine/reflect/RecordJson.h"
#include "engine/text/TextEncoding.h"

namespace engine {
namespace {

// Makes a folder of its own for one test and removes it with all its contents when the test leaves
// its scope, also through a failed ASSERT.
struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/files_test_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(FilesTest, CombineTable) {
  struct Case {
    const char *a, *b, *out;
  };
  // The cases cover a missing and a present slash, a rooted second part, and either part empty.
  for (auto c : {Case{"/data", "ab", "/data/ab"}, Case{"/data/", "ab", "/data/ab"},
                 Case{"/data", "/abs/deck", "/abs/deck"}, Case{"", "ab", "ab"},
                 Case{"/data", "", "/data"}, Case{"/data", "decks/Blue", "/data/decks/Blue"}})
    EXPECT_EQ(Files::Combine(c.a, c.b), c.out) << c.a << " + " << c.b;
  EXPECT_EQ(Files::Combine("/p", "ab", "deck1"), "/p/ab/deck1");
  EXPECT_EQ(Files::FileName("a/b/Deck1"), "Deck1");
  EXPECT_EQ(Files::DirectoryName("a/b/Deck1"), "a/b");
}

TEST(FilesTest, WriteReadAppendDelete) {
  TempDir t;
  std::string p = Files::Combine(t.path, "sub/dir/file");
  EXPECT_FALSE(Files::Exists(p));
  EXPECT_FALSE(Files::ReadAllBytes(p).has_value());
  // The length is given because a plain literal would end at the zero byte; the test needs that
  // byte to survive the round trip. The write also has to create both missing folders.
  ASSERT_TRUE(Files::WriteAllBytes(p, std::string("a\0b", 3)));
  EXPECT_EQ(Files::ReadAllBytes(p), std::string("a\0b", 3));
  ASSERT_TRUE(Files::WriteAllBytes(p, "shorter"));
  EXPECT_EQ(Files::ReadAllBytes(p), "shorter");
  ASSERT_TRUE(Files::AppendAllText(p, "+more"));
  EXPECT_EQ(Files::ReadAllBytes(p), "shorter+more");
  EXPECT_TRUE(Files::Delete(p));
  EXPECT_FALSE(Files::Exists(p));
  EXPECT_TRUE(Files::Delete(p));  // nothing there: nothing to do
  // No temporary file is left beside it.
  EXPECT_TRUE(std::filesystem::is_empty(Files::DirectoryName(p)));
}

TEST(FilesTest, FailedWriteLeavesThePreviousFile) {
  // A file size limit makes the write fail half way, as a full disk would (root included).
  TempDir t;
  std::string p = Files::Combine(t.path, "newautosave");
  ASSERT_TRUE(Files::WriteAllBytes(p, "old content"));
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets write
  // fail with an error that WriteAllBytes can handle.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Of the 4096 bytes the first 64 fit, so the failure comes after a partial write. Only the soft
  // limit is lowered, which is what allows raising it again.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = Files::WriteAllBytes(p, std::string(4096, 'x'));
  // Limit and handler are restored before the checks, so whatever the process writes from here on
  // is not cut short.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Files::ReadAllBytes(p), "old content");
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(t.path)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST(FilesTest, ReplacingAFileIsARename) {
  // A reader holding the old file keeps its whole old content; the path shows the new one.
  TempDir t;
  std::string p = Files::Combine(t.path, "autosave");
  ASSERT_TRUE(Files::WriteAllBytes(p, std::string(10000, 'a')));
  struct stat before {};
  stat(p.c_str(), &before);
  ASSERT_TRUE(Files::WriteAllBytes(p, std::string(10, 'b')));
  struct stat after {};
  stat(p.c_str(), &after);
  // The temporary file exists beside the old one until the rename, so their inode numbers must
  // differ. A rewrite in place would keep the number.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(Files::ReadAllBytes(p), std::string(10, 'b'));
}

// Fields names each member once, and RecordJson uses that one list for both writing and reading.
struct Settings {
  std::string currencyCode = "AUD";
  bool currencySubmited = false;
  int preferredLanguage = 10;
  template <class V>
  void Fields(V& v) {
    v("currencyCode", currencyCode);
    v("currencySubmited", currencySubmited);
    v("preferredLanguage", preferredLanguage);
  }
};

TEST(FilesTest, RecordRoundTripThroughUtf16File) {
  TempDir t;
  std::string p = Files::Combine(t.path, "newusersettings");
  Settings s;
  s.currencyCode = "EUR";
  s.currencySubmited = true;
  std::string json = RecordJson::Write(s);
  ASSERT_TRUE(Files::WriteAllBytes(p, TextEncoding::Utf8ToUtf16LE(json)));
  auto bytes = Files::ReadAllBytes(p);
  ASSERT_TRUE(bytes);
  // Each character of this JSON is ASCII and takes two bytes in UTF-16; an exact double also shows
  // that no byte order mark is added.
  EXPECT_EQ(bytes->size(), json.size() * 2);
  auto text = TextEncoding::Utf16LEToUtf8(*bytes);
  ASSERT_TRUE(text);
  Settings r;
  ASSERT_TRUE(RecordJson::Read(*text, r));
  EXPECT_EQ(r.currencyCode, "EUR");
  EXPECT_TRUE(r.currencySubmited);

  // Half the file: either not UTF-16 any more or not a whole JSON object; both fail cleanly.
  for (size_t cut : {bytes->size() / 2, bytes->size() / 2 + 1, size_t{0}}) {
    std::string half = bytes->substr(0, cut);
    auto t2 = TextEncoding::Utf16LEToUtf8(half);
    Settings d;
    bool ok = t2 && RecordJson::Read(*t2, d);
    EXPECT_FALSE(ok) << cut;
    // A failed read must leave the default in place, not a half-filled record.
    EXPECT_EQ(d.currencyCode, "AUD");
  }
}

TEST(ApplicationTest, PersistentDataFolderOverride) {
  Application::SetPersistentDataPath("/tmp/somewhere");
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/somewhere");
  // An empty path lifts the override, which otherwise outranks the environment.
  Application::SetPersistentDataPath("");
  setenv("SCOOTER_DATA_DIR", "/tmp/from-env", 1);
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/from-env");
  unsetenv("SCOOTER_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  // XDG_DATA_HOME is shared by many programs, so the application's own folder is added;
  // SCOOTER_DATA_DIR above is used as it is.
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/xdg/scooter-configurator");
}

}  // namespace
}  // namespace engine
