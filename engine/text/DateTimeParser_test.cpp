#include "engine/text/DateTimeParser.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DateTimeParserTest, AcceptsTheCommonForms) {
  struct Case {
    const char* text;
    const char* local;  // as formatted back
    int offsetMinutes;  // 9999: none written
  };
  const int none = 9999;
  Case cases[] = {
      {"2024-05-01", "2024-05-01 00:00:00", none},
      {"2024-05-01 10:30", "2024-05-01 10:30:00", none},
      {"2024-05-01 10:30:15", "2024-05-01 10:30:15", none},
      {"2024-05-01T10:30:15", "2024-05-01 10:30:15", none},
      {"2024-05-01T10:30:15Z", "2024-05-01 10:30:15", 0},
      {"2024-05-01T10:30:15.125+10:00", "2024-05-01 10:30:15", 600},
      {"2024-05-01 10:30:15 -0530", "2024-05-01 10:30:15", -330},
      {"2024-05-01T10:30+10", "2024-05-01 10:30:00", 600},
      {"20240501T103015", "2024-05-01 10:30:15", none},
      {"2024/5/1 9:05", "2024-05-01 09:05:00", none},
      {"05/01/2024", "2024-05-01 00:00:00", none},        // month first
      {"25/12/2024 18:00", "2024-12-25 18:00:00", none},  // day first when it must be
      {"05/01/2024 10:00 PM", "2024-05-01 22:00:00", none},
      {"5/1/2024 12:15 am", "2024-05-01 00:15:00", none},
      {"1 May 2024", "2024-05-01 00:00:00", none},
      {"May 1, 2024 7:00", "2024-05-01 07:00:00", none},
      {"01-may-2024", "2024-05-01 00:00:00", none},
      {"Wed, 01 May 2024 10:00:00 GMT", "2024-05-01 10:00:00", 0},
      {"  2024-02-29 23:59:59  ", "2024-02-29 23:59:59", none},
      {"2024-05-01 10:30:00 UTC", "2024-05-01 10:30:00", 0},
  };
  for (auto& c : cases) {
    auto r = DateTimeParser::Parse(c.text);
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(DateTimeParser::Format(r->local), c.local) << c.text;
    if (c.offsetMinutes == none)
      EXPECT_FALSE(r->offset.has_value()) << c.text;
    else
      EXPECT_EQ(r->offset, std::chrono::minutes(c.offsetMinutes)) << c.text;
  }
}

TEST(DateTimeParserTest, RefusesWhatIsNoDate) {
  for (const char* text : {"",
                           "   ",
                           "tomorrow",
                           "2024-13-01",
                           "2024-02-30",
                           "2023-02-29",
                           "2024-05-01 25:00",
                           "2024-05-01 10:61",
                           "2024-05-01x",
                           "x2024-05-01",
                           "10:00",
                           "24-05-01",
                           "05/01/24",
                           "2024-05-01 10:00 +25:00",
                           "Thu, 01 May 2024",
                           "2024-05-01T10:00:00.12345678",
                           "1 Mayo 2024",
                           "2024-05-01 13:00 PM",
                           "2024\xE2\x80\x93"
                           "05-01",
                           "null"}) {
    EXPECT_FALSE(DateTimeParser::Parse(text).has_value()) << text;
  }
}

TEST(DateTimeParserTest, FractionsAndTheInstant) {
  auto r = DateTimeParser::Parse("2024-05-01T10:30:15.125+10:00");
  ASSERT_TRUE(r);
  auto utc = r->Utc();
  ASSERT_TRUE(utc);
  auto expected = std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} +
                  std::chrono::minutes(30) + std::chrono::seconds(15) +
                  std::chrono::milliseconds(125);
  EXPECT_EQ(*utc, expected);
  EXPECT_FALSE(DateTimeParser::Parse("2024-05-01 10:30")->Utc().has_value());
  EXPECT_LT(DateTimeParser::Parse("2024-05-01 10:30:15.1")->local,
            DateTimeParser::Parse("2024-05-01 10:30:15.2")->local);
}

}  // namespace
}  // namespace engine
