/*
 * Tests scheduling, persistence and posting through the real state file in a temporary folder.
 * Reset followed by another call plays a restart: memory is emptied and the next call reads the
 * file again. Posting is checked through the log after one step of a scene.
 */
#include "engine/device/LocalNotifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"

namespace engine {
namespace {

// The notification state is process-wide, so it is reset before and after each test to keep one
// test's channels and frame step out of the next.
class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/notifications_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    Application::SetPersistentDataPath(dir_);
    LocalNotifications::Reset();
  }
  void TearDown() override {
    LocalNotifications::Reset();
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir_);
  }
  static NotificationChannel Reminders() {
    NotificationChannel c;
    c.id = "reminders_id";
    c.name = "Reminders";
    c.description = "Application reminders";
    return c;
  }
  std::string dir_;
};

TEST_F(LocalNotificationsTest, ChannelsAndCancelByIdLastAcrossRuns) {
  LocalNotifications::RegisterChannel(Reminders());
  // Three days ahead, so neither notification can come due during the test.
  auto later = std::chrono::system_clock::now() + std::chrono::hours(72);
  EXPECT_EQ(LocalNotifications::Schedule({3867, "reminders_id", "We miss you", "Come back", later}),
            3867);
  // Only 3867 is taken, so the lowest free id is 1.
  EXPECT_EQ(LocalNotifications::Schedule({0, "reminders_id", "Other", "", later}), 1);
  EXPECT_EQ(LocalNotifications::Schedule({0, "no_such_channel", "x", "", later}), -1);

  LocalNotifications::Reset();  // the next start of the app
  Application::SetPersistentDataPath(dir_);
  auto channels = LocalNotifications::Channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].name, "Reminders");
  EXPECT_EQ(channels[0].description, "Application reminders");
  EXPECT_EQ(channels[0].importance, 3);
  // Two and not three: the one for the unknown channel was refused and never stored.
  EXPECT_EQ(LocalNotifications::Pending().size(), 2u);

  LocalNotifications::Cancel(3867);
  LocalNotifications::Cancel(4242);  // nothing there: nothing happens
  auto pending = LocalNotifications::Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].title, "Other");
  LocalNotifications::Reset();
  Application::SetPersistentDataPath(dir_);
  // Still one after another reload, which shows that the cancel reached the file and not just
  // memory.
  EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

TEST_F(LocalNotificationsTest, DueNotificationIsPostedToTheLog) {
  // The scene has to exist before Schedule, as the frame step's task can start only on a current
  // scene.
  Scene scene;
  LocalNotifications::RegisterChannel(Reminders());
  LogCapture log;
  // One second in the past, so it is already due when the scene takes its first step.
  LocalNotifications::Schedule({7, "reminders_id", "Now", "due",
                                std::chrono::system_clock::now() - std::chrono::seconds(1)});
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(log.Contains("Notification [reminders_id] Now: due"));
  EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(LocalNotificationsTest, DamagedStateFileIsIgnored) {
  Files::WriteAllBytes(Files::Combine(dir_, "notifications.json"), "{ broken");
  LogCapture log;
  // This first call loads the file; the parse error is logged and leaves an empty state.
  EXPECT_TRUE(LocalNotifications::Channels().empty());
  EXPECT_TRUE(log.ContainsPart("ignoring"));
  // Registering writes the whole state over the damaged file, so the reload below finds the
  // channel.
  LocalNotifications::RegisterChannel(Reminders());
  LocalNotifications::Reset();
  Application::SetPersistentDataPath(dir_);
  EXPECT_EQ(LocalNotifications::Channels().size(), 1u);
}

}  // namespace
}  // namespace engine
