/*
 * Drives push messaging end to end: files dropped into a temporary inbox are picked up by the
 * desktop source and reach a component's listeners as the scene steps. Each test gets its own data
 * folder and starts from a reset state, because listeners, source and token are shared by the
 * whole process. The tests cover delivery order and timing, rejected and hidden files, the stored
 * token and the removal of listeners.
 */
#include "engine/device/PushMessaging.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/DesktopPushSource.h"
#include "engine/device/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Subscribes when it starts, as the notifications controller does.
class Listener : public Component {
  ENGINE_COMPONENT(Listener)
 public:
  std::vector<std::string> tokens;
  std::vector<PushMessage> messages;
  // Scene frame in which the message at the same index of `messages` arrived.
  std::vector<int> frames;

 protected:
  void Start() override {
    // Both callbacks hold `this` and are not removed by the component, so it must outlive them;
    // TearDown's Reset drops them before the fixture destroys the scene.
    PushMessaging::AddTokenListener([this](const std::string& t) { tokens.push_back(t); });
    PushMessaging::AddMessageListener([this](const PushMessage& m) {
      messages.push_back(m);
      frames.push_back(scene()->frameCount());
    });
  }
};

// Gives each test a fresh folder as the persistent data path and a scene with one listening
// component.
class PushMessagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/push_test_XXXXXX";
    // mkdtemp writes the final name over the X characters, which is why the template is a local
    // array and not a literal.
    dir_ = mkdtemp(tmpl);
    Application::SetPersistentDataPath(dir_);
    // Drops any source left from before; the next use creates a new one, with the data path
    // already pointing at this test's folder.
    PushMessaging::Reset();
    listener_ = scene_.CreateNode("Push")->AddComponent<Listener>();
    inbox_ = Files::Combine(dir_, "push/inbox");
  }
  void TearDown() override {
    PushMessaging::Reset();
    Application::SetPersistentDataPath("");
    fs::remove_all(dir_);
  }
  // How a developer hands over a message: written under a hidden name, then renamed.
  void Drop(const std::string& name, const std::string& text) {
    // A rename within one folder is atomic, so a poll finds either no file under the visible name
    // or the complete one.
    std::string hidden = Files::Combine(inbox_, "." + name);
    ASSERT_TRUE(Files::WriteAllBytes(hidden, text));
    fs::rename(hidden, Files::Combine(inbox_, name));
  }

  std::string dir_, inbox_;
  Scene scene_;
  Listener* listener_ = nullptr;
};

TEST_F(PushMessagingTest, MessageFromTheLocalInboxReachesItsListener) {
  // Lets the component subscribe and the token arrive before any message exists.
  scene_.Run(2, 1.0f / 60.0f);
  ASSERT_EQ(listener_->tokens.size(), 1u);
  EXPECT_EQ(listener_->tokens[0].rfind("desktop-", 0), 0u);
  EXPECT_TRUE(listener_->messages.empty());

  // Dropped first but sorted second, so arrival order alone could not pass the test. The link
  // value holds further equals signs, which shows that the key ends at the first one.
  Drop("2.msg", "link=https://shop.example/promo?code=ABC&image=https://x/y.jpg\npromo=1\n");
  Drop("1.json",
       R"({"from": "shop", "data": {"link": "https://shop.example/sale"},
           "notification": {"title": "Sale", "body": "40% off"}})");
  int frame = scene_.frameCount();
  scene_.Step(1.0f / 60.0f);

  ASSERT_EQ(listener_->messages.size(), 2u);
  EXPECT_EQ(listener_->frames[0], frame + 1);        // the next frame
  const PushMessage& json = listener_->messages[0];  // taken in name order
  EXPECT_EQ(json.from, "shop");
  EXPECT_EQ(json.data.at("link"), "https://shop.example/sale");
  EXPECT_EQ(json.title, "Sale");
  EXPECT_EQ(json.body, "40% off");
  // The JSON gives no id, so the file name without its extension serves as one.
  EXPECT_EQ(json.messageId, "1");
  const PushMessage& lines = listener_->messages[1];
  EXPECT_EQ(lines.data.at("link"), "https://shop.example/promo?code=ABC&image=https://x/y.jpg");
  EXPECT_EQ(lines.data.at("promo"), "1");
  // The key=value file names no sender, and the source fills in this one.
  EXPECT_EQ(lines.from, "desktop");

  // Delivered once: the files are gone.
  scene_.Run(3, 1.0f / 60.0f);
  EXPECT_EQ(listener_->messages.size(), 2u);
  EXPECT_TRUE(fs::is_empty(inbox_));
  // Six frames have run by now, and the token still came only once.
  EXPECT_EQ(listener_->tokens.size(), 1u);
}

TEST_F(PushMessagingTest, BadFilesAreSetAsideAndHiddenOnesWait) {
  scene_.Step(1.0f / 60.0f);
  LogCapture log;
  Drop("a.json", "{not json");
  Drop("b.msg", "no equals sign here");
  // The content is a valid message, so only the leading dot can keep it from being delivered. It
  // is written directly, without the rename that Drop does.
  ASSERT_TRUE(Files::WriteAllBytes(Files::Combine(inbox_, ".c.json"), R"({"data": {"k": "v"}})"));
  scene_.Run(2, 1.0f / 60.0f);
  EXPECT_TRUE(listener_->messages.empty());
  EXPECT_TRUE(Files::Exists(Files::Combine(inbox_, "a.json.rejected")));
  EXPECT_TRUE(Files::Exists(Files::Combine(inbox_, "b.msg.rejected")));
  EXPECT_TRUE(Files::Exists(Files::Combine(inbox_, ".c.json")));
  EXPECT_TRUE(log.ContainsPart("a.json is no message"));
}

TEST_F(PushMessagingTest, TheTokenIsKeptAcrossRuns) {
  // Two sources on one folder stand for two runs of the app: the second has to find the token that
  // the first one stored.
  DesktopPushSource first(Files::Combine(dir_, "push"));
  DesktopPushSource second(Files::Combine(dir_, "push"));
  std::string token = first.Token();
  // The prefix "desktop-" takes 8 of the 40 characters, leaving 32 that tell installations apart.
  EXPECT_EQ(token.size(), 40u);
  EXPECT_EQ(second.Token(), token);
  DesktopPushSource elsewhere(Files::Combine(dir_, "other"));
  EXPECT_NE(elsewhere.Token(), token);
}

TEST_F(PushMessagingTest, RemovedListenerHearsNothing) {
  std::vector<std::string> heard;
  // The callback refers to the local `heard`, so it must be gone before the test body ends;
  // RemoveListener below sees to that.
  int id = PushMessaging::AddMessageListener(
      [&](const PushMessage& m) { heard.push_back(m.data.at("k")); });
  scene_.Step(1.0f / 60.0f);
  Drop("1.msg", "k=first");
  scene_.Step(1.0f / 60.0f);
  PushMessaging::RemoveListener(id);
  Drop("2.msg", "k=second");
  scene_.Step(1.0f / 60.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
  // The component received both messages, which proves that the second was delivered and that only
  // the removed listener missed it.
  EXPECT_EQ(listener_->messages.size(), 2u);
}

}  // namespace
}  // namespace engine
