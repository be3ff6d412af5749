/*
 * Checks the request log through real files: whole lines under concurrent writers, rotation past a
 * small limit, and nothing lost on destruction. Both tests read the files back as text after a
 * Flush or after the log is gone, since until then lines may still be in memory.
 */
#include "server/RequestLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

// A file that cannot be opened reads as empty text, which is how a missing ".1" file shows up
// below.
std::string Text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(RequestLogTest, LinesFromManyThreadsArriveWholeAndTheFileIsRotatedAtItsLimit) {
  testing::TempDir dir;
  const std::string path = dir.path + "/requests.log";
  std::string error;
  // The 800 lines come to about 30 KB, well past the 4096-byte limit but short of the 64 KB that
  // triggers an early write.
  auto log = RequestLog::Open(path, {4096, 1 << 20}, &error);
  ASSERT_TRUE(log) << error;
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&log, t] {
      for (int i = 0; i < 200; ++i)
        log->Write("thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                   std::string(20, 'x'));
    });
  for (auto& w : writers) w.join();
  log->Flush();  // the file is rotated at the next write past its limit
  log->Write("the last line");
  log->Flush();
  const std::string current = Text(path), previous = Text(path + ".1");
  // A file stays within the limit unless a single larger batch started it, so the limit plus one
  // early-write batch is a generous bound.
  EXPECT_LE(current.size(), 4096u + (64u << 10));
  EXPECT_FALSE(previous.empty());  // rotated at least once
  EXPECT_NE(current.find("the last line\n"), std::string::npos);
  // Every line whole: each one ends where the next begins.
  for (const std::string* text : {&current, &previous}) {
    size_t start = 0;
    for (size_t nl; (nl = text->find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string line = text->substr(start, nl - start);
      EXPECT_TRUE(line == "the last line" || line.rfind("thread ", 0) == 0) << line;
    }
    // Nothing may follow the last newline, or a line was cut.
    EXPECT_EQ(start, text->size());
  }
}

TEST(RequestLogTest, ADestroyedLogHasWrittenEverything) {
  testing::TempDir dir;
  const std::string path = dir.path + "/requests.log";
  {
    auto log = RequestLog::Open(path, {}, nullptr);
    ASSERT_TRUE(log);
    for (int i = 0; i < 1000; ++i) log->Write("line " + std::to_string(i));
  }
  std::string text = Text(path);
  EXPECT_NE(text.find("line 0\n"), std::string::npos);
  EXPECT_NE(text.find("line 999\n"), std::string::npos);
  // Opening for append creates a missing file but not missing folders.
  EXPECT_EQ(RequestLog::Open(dir.path + "/no/such/folder/log", {}, nullptr), nullptr);
}

}  // namespace
}  // namespace scooter::server
