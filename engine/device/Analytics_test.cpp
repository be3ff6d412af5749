/*
 * Checks that events arrive as parsable JSON lines in the file and in the log, that disabling
 * silences both, and that an infinite number becomes null. The fixture gives each of its tests a
 * fresh temporary data folder, and Lines reads the file back from there.
 */
#include "engine/device/Analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace engine {
namespace {

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/analytics_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    Application::SetPersistentDataPath(dir_);
    // The empty path selects the default file, which puts it in the temporary folder where Lines
    // looks.
    Analytics::SetLogPath("");
    Analytics::SetEnabled(true);
  }
  void TearDown() override {
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::string> Lines() {
    std::string text = Files::ReadAllBytes(Files::Combine(dir_, "analytics.jsonl")).value_or("");
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      EXPECT_NE(end, std::string::npos) << "every event ends its line";
      // Without this break, npos + 1 would wrap to 0 and the loop would start over without end.
      if (end == std::string::npos) break;
      lines.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
    return lines;
  }
  std::string dir_;
};

TEST_F(AnalyticsTest, EventsBecomeJsonLinesAndLogLines) {
  LogCapture log;
  Analytics::LogEvent(Analytics::EVENT_LOGIN);
  Analytics::LogEvent("part_selected_deck");
  // The values are spelled with exact types so that the variant picks text, integer and double in
  // turn.
  Analytics::LogEvent(
      Analytics::EVENT_SHARE,
      {{"content_type", std::string("image")}, {"count", std::int64_t{2}}, {"ratio", 0.5}});
  // The quotes, the line break and the control character must be escaped; a raw line break would
  // split this event and raise the line count above five.
  Analytics::LogEvent(Analytics::EVENT_BEGIN_CHECKOUT, "note", std::string("a \"b\"\n\x01"));
  Analytics::LogEvent(Analytics::EVENT_SIGN_UP);

  auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  const char* names[] = {"login", "part_selected_deck", "share", "begin_checkout", "sign_up"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto doc = JsonDocument::Parse(lines[i]);
    ASSERT_TRUE(doc) << lines[i];
    EXPECT_EQ(doc->root().GetString("event"), names[i]);
    std::string time = doc->root().GetString("time");
    EXPECT_EQ(time.size(), 24u) << time;  // 2026-05-01T10:00:00.125Z
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_TRUE(log.ContainsPart(std::string("\"event\":\"") + names[i] + "\""));
  }
  auto share = JsonDocument::Parse(lines[2]);
  EXPECT_EQ(share->root()["parameters"].GetString("content_type"), "image");
  EXPECT_EQ(share->root()["parameters"]["count"].AsInt(), 2);
  EXPECT_EQ(share->root()["parameters"]["ratio"].AsDouble(), 0.5);
  auto note = JsonDocument::Parse(lines[3]);
  EXPECT_EQ(note->root()["parameters"].GetString("note"), "a \"b\"\n\x01");
}

TEST_F(AnalyticsTest, DisabledWritesNothing) {
  Analytics::SetEnabled(false);
  LogCapture log;
  Analytics::LogEvent(Analytics::EVENT_LOGIN);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(log.Lines().empty());
  // The flag is static and outlives the test, so it is switched on again for whatever runs next.
  Analytics::SetEnabled(true);
}

// FormatLine touches neither file nor log, so this test needs no fixture.
TEST(AnalyticsFormatTest, NumbersThatJsonCannotHoldBecomeNull) {
  EXPECT_EQ(Analytics::FormatLine("x", {{"v", 1.0 / 0.0}}, "T"),
            R"({"time":"T","event":"x","parameters":{"v":null}})");
}

}  // namespace
}  // namespace engine
