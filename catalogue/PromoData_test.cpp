/*
 * Checks a promotion from both its sources, the push message's texts and the server's JSON, and
 * the request that fetches the latter. The window test feeds JSON through RecordJson, since start
 * and end are private and are filled by member name. The last test runs the whole path: settings
 * in a local reference server, the call, the text given to the callback, and the record read from
 * it.
 */
#include "catalogue/PromoData.h"

#include <gtest/gtest.h>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/net/Http.h"
#include "engine/reflect/RecordJson.h"
#include "engine/text/DateTimeParser.h"

namespace scooter {
namespace {

using namespace std::chrono;

PromoData::Time At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
  return local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}

TEST(PromoDataTest, APushMessageGivesTheCodeAndThePicture) {
  struct Case {
    std::vector<std::string> args;
    std::string code, image;
  } cases[] = {
      {{"code=SPRING20", "image=https://shop.example/b.jpg"},
       "SPRING20",
       "https://shop.example/b.jpg"},
      {{"link=https://shop.example/sale", "promo=yes"}, "", ""},
      {{"code", "image https://x"}, "", ""},                           // no "=": skipped
      {{"image=https://x/p.jpg?size=2"}, "", "https://x/p.jpg?size"},  // up to a second "="
      {{"code=A=B=C"}, "A", ""},
      {{"code="}, "", ""},
  };
  for (const Case& c : cases) {
    PromoData p(c.args);
    EXPECT_EQ(p.code, c.code) << c.args[0];
    EXPECT_EQ(p.image, c.image) << c.args[0];
    EXPECT_EQ(p.startTime(), At(1989, 10, 18));  // a push message carries no window
  }
}

TEST(PromoDataTest, TheWindowInTheShopsClock) {
  PromoData p;
  ASSERT_TRUE(engine::RecordJson::Read(
      R"({"image":"i","code":"C","start":"2026-12-20 09:00","end":"2026-12-31 23:59:59"})", p));
  EXPECT_EQ(p.startTime(), At(2026, 12, 20, 9));
  // Both bounds are exclusive, so a moment equal to the start would be outside as well; the first
  // two cases stand one minute on each side of it.
  struct Case {
    PromoData::Time now;
    bool inside;
  } cases[] = {{At(2026, 12, 20, 8, 59), false},
               {At(2026, 12, 20, 9, 1), true},
               {At(2026, 12, 25), true},
               {At(2026, 12, 31, 23, 59) + seconds{59}, false},  // the end itself is outside
               {At(2027, 1, 1), false}};
  for (const Case& c : cases)
    EXPECT_EQ(p.IsValidAt(c.now), c.inside) << PromoData::FormatTime(c.now);

  // Times with a zone move to the shop's UTC+10: 23:30 UTC on the 19th is the 20th, 09:30.
  ASSERT_TRUE(engine::RecordJson::Read(
      R"({"start":"2026-12-19T23:30:00Z","end":"2026-12-20T10:00:00+10:00"})", p));
  EXPECT_EQ(p.startTime(), At(2026, 12, 20, 9, 30));
  EXPECT_EQ(p.endTime(), At(2026, 12, 20, 10));
  EXPECT_TRUE(p.IsValidAt(At(2026, 12, 20, 9, 45)));
  // 09:15 would be inside if the start stayed at 23:30 on the 19th; once shifted, the window opens
  // at 09:30.
  EXPECT_FALSE(p.IsValidAt(At(2026, 12, 20, 9, 15)));

  // Texts that are no date never open the window.
  for (const char* bad : {"", "soon", "2026-13-45 10:00", "31/12"}) {
    ASSERT_TRUE(engine::RecordJson::Read(
        std::string(R"({"start":")") + bad + R"(","end":"2030-01-01 00:00"})", p));
    EXPECT_EQ(p.startTime(), At(1989, 10, 18)) << bad;
  }
}

TEST(PromoDataTest, ShopNowIsTenHoursAheadOfUtc) {
  auto utc = floor<seconds>(system_clock::now());
  auto shop = PromoData::ShopNow();
  auto diff = shop.time_since_epoch() - utc.time_since_epoch();
  // Ten hours are 36,000 seconds. The two clocks are read one after the other and cut to whole
  // seconds, so a second may turn over in between; hence the margin.
  EXPECT_NEAR(duration_cast<seconds>(diff).count(), 36000, 2);
}

// Runs RequestPromoData to its end and returns what it reported.
std::pair<std::optional<std::string>, std::optional<std::string>> Request(
    testing::TestControllers& c) {
  std::optional<std::string> ok, fail;
  c.api->RequestPromoData([&](const std::string& s) { ok = s; },
                          [&](const std::string& s) { fail = s; });
  // The request advances while the scene is stepped and the network is waited on. The loop ends at
  // the first report or after 3000 steps, which are 50 seconds of scene time at 1/60 each; in that
  // last case both results come back empty.
  for (int i = 0; i < 3000 && !ok && !fail; ++i) {
    c.scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(5);
  }
  return {ok, fail};
}

TEST(RequestPromoDataTest, TheServersPromotionIsReadAndANetworkFailureSaid) {
  testing::TestControllers c;
  c.api->SetEnabled(false);
  c.scene.Step(1.0f / 60);
  testing::ReferenceServer reference(std::string(CATALOGUE_TESTDATA) + "/json");
  reference.storage().SetSetting("promo_image", "http://127.0.0.1/banner.jpg");
  reference.storage().SetSetting("promo_code", "KICKFLIP");
  reference.storage().SetSetting("promo_start", "2026-01-01 00:00");
  reference.storage().SetSetting("promo_end", "2036-01-01 00:00");
  c.api->serverUrl = reference.url();
  engine::LogCapture log;
  auto [ok, fail] = Request(c);
  EXPECT_TRUE(log.Contains("Promo call started"));
  ASSERT_TRUE(ok) << fail.value_or("");
  PromoData p;
  ASSERT_TRUE(engine::RecordJson::Read(*ok, p));
  EXPECT_EQ(p.code, "KICKFLIP");
  EXPECT_EQ(p.image, "http://127.0.0.1/banner.jpg");
  // This compares the stored window with the real clock, so it holds only while today lies inside
  // the ten years set above.
  EXPECT_TRUE(p.IsValidAt(PromoData::ShopNow()));

  // Port 1 on the local machine normally has no listener, so the connection fails without leaving
  // the machine.
  c.api->serverUrl = "http://127.0.0.1:1";
  auto [ok2, fail2] = Request(c);
  EXPECT_FALSE(ok2);
  EXPECT_EQ(fail2, "Network error");
}

}  // namespace
}  // namespace scooter
