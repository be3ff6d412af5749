/*
 * Runs the share button and the capture controller against a rendered scene, with files in a
 * temporary folder and a handler that collects what would be opened. The fixture sets up a
 * complete build, and single tests then break one condition, such as the clamp index or the path
 * of the last capture. Results are checked in the written files, the event log, the captured log
 * and the opened list. FileStamp is tested on its own, without a scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "assembly/ScooterBuilder.h"
#include "capture/AndroidImageOpener.h"
#include "capture/AndroidSharing.h"
#include "capture/BtnShareAndroid.h"
#include "capture/CaptureController.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Analytics.h"
#include "engine/device/Application.h"
#include "engine/device/DesktopAndroidBridge.h"
#include "engine/device/Files.h"
#include "engine/device/UrlOpener.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "view/testdata/ViewTestScene.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;
using engine::Files;

// The share button and the capture controller over a scene with one red cube: a complete
// build (every part index set) or one with its clamp left out; the desktop bridge records
// what it would open.
class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a GL
    // context.
    ASSERT_NE(view.window, nullptr) << "no headless GL context";
    char tmpl[] = "/tmp/capture_test_XXXXXX";
    // mkdtemp replaces the X characters in tmpl itself, so the array must be writable; every test
    // gets a folder of its own.
    dir = mkdtemp(tmpl);
    engine::Application::SetPersistentDataPath(dir);
    engine::Analytics::SetLogPath(dir + "/events.jsonl");
    engine::Analytics::SetEnabled(true);
    // Returning true reports the target as opened, while the list keeps it for the checks.
    engine::UrlOpener::SetHandler([this](const std::string& t) {
      opened.push_back(t);
      return true;
    });
    builder = view.scene.CreateNode("ScooterBuilder")->AddComponent<ScooterBuilder>();
    builder->deckIndex = builder->forkIndex = builder->wheelIndex = builder->headsetIndex = 0;
    builder->handlebarIndex = builder->gripsIndex = builder->griptapeIndex = 0;
    builder->clampIndex = 0;
    engine::Node* btn = view.scene.CreateNode("Btn_Share");
    share = btn->AddComponent<BtnShareAndroid>();
    share->incompleteMsg = view.scene.CreateNode("Panel_Incomplete");
    share->incompleteMsg->SetActive(false);
    engine::Node* cc = view.scene.CreateNode("Capture");
    capture = cc->AddComponent<CaptureController>();
    // The opener has to sit on the controller's node, because OpenLastCapture looks it up with
    // GetComponent.
    cc->AddComponent<AndroidImageOpener>();
  }
  void TearDown() override {
    // These settings are static and outlive the fixture. The handler also captures this, so it
    // must be gone before the fixture is destroyed.
    engine::UrlOpener::SetHandler({});
    engine::Analytics::SetLogPath("");
    engine::Application::SetPersistentDataPath("");
    fs::remove_all(dir);
  }
  int ShareEvents() {
    // A log that was never written reads as an empty string and so counts zero events.
    auto lines = Files::ReadAllBytes(dir + "/events.jsonl").value_or("");
    int n = 0;
    // Searches for the word with its quotes and resumes one character after each hit, so every
    // occurrence is counted once.
    for (size_t at = lines.find("\"share\""); at != std::string::npos;
         at = lines.find("\"share\"", at + 1))
      ++n;
    return n;
  }
  static void ExpectShowsTheCube(const std::vector<uint8_t>& jpeg) {
    auto px = engine::ImageCodec::Decode(jpeg);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->width, testing::ViewTestScene::kWidth);
    EXPECT_EQ(px->height, testing::ViewTestScene::kHeight);
    // The cube covers the centre, so red must be high and green low there, while the pixel at (4,
    // 4) must be background with high green. Wide limits leave room for lighting and JPEG loss.
    const uint8_t* middle = px->At(px->width / 2, px->height / 2);
    const uint8_t* corner = px->At(4, 4);
    EXPECT_GT(middle[0], 150);
    EXPECT_LT(middle[1], 70);
    EXPECT_GT(corner[1], 200);  // the stage colour around it
  }

  testing::ViewTestScene view;
  std::string dir;
  std::vector<std::string> opened;
  ScooterBuilder* builder = nullptr;
  BtnShareAndroid* share = nullptr;
  CaptureController* capture = nullptr;
};

TEST_F(CaptureTest, ShareWritesAPictureOfTheBuildAfterTheFrameAndOffersIt) {
  view.scene.Step(1.0f / 60);
  share->OnClick();
  // OnClick only starts the task; the next Step ends a frame and lets it write the file.
  EXPECT_FALSE(Files::Exists(AndroidSharing::TempSharePath())) << "taken after the frame is drawn";
  view.scene.Step(1.0f / 60);
  auto bytes = Files::ReadAllBytes(AndroidSharing::TempSharePath());
  ASSERT_TRUE(bytes);
  ExpectShowsTheCube(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  EXPECT_EQ(ShareEvents(), 1);
  ASSERT_EQ(opened.size(), 1u);
  // The desktop bridge reports a share as its shared folder, not as the picture's own path.
  EXPECT_EQ(opened[0], engine::DesktopAndroidBridge::sharedFolder());
  EXPECT_FALSE(share->incompleteMsg->activeSelf());
}

TEST_F(CaptureTest, AnIncompleteBuildShowsTheMessageWritesNothingAndStillCounts) {
  // One unset part is enough to make the build incomplete, since SetUp gave every other index 0.
  builder->clampIndex = -1;  // the clamp left at its default
  view.scene.Step(1.0f / 60);
  share->OnClick();
  // Two more frames give a wrongly started task time to write its file before the checks.
  view.scene.Step(1.0f / 60);
  view.scene.Step(1.0f / 60);
  EXPECT_TRUE(share->incompleteMsg->activeSelf());
  EXPECT_FALSE(Files::Exists(AndroidSharing::TempSharePath()));
  EXPECT_TRUE(opened.empty());
  // The tap is logged before the build is checked, so it counts although nothing was shared.
  EXPECT_EQ(ShareEvents(), 1);
}

TEST_F(CaptureTest, CapturesAreTimestampedJpegsWithAPreview) {
  view.scene.Step(1.0f / 60);
  capture->previewImage = view.scene.CreateNode("Preview")->AddComponent<engine::RawImage>();
  capture->Capture();
  ASSERT_FALSE(capture->lastCapture.empty());
  // Eighteen digits are fourteen for date and time plus four for the fraction.
  EXPECT_TRUE(std::regex_match(fs::path(capture->lastCapture).filename().string(),
                               std::regex(R"(\d{18}\.jpg)")))
      << capture->lastCapture;
  auto bytes = Files::ReadAllBytes(capture->lastCapture);
  ASSERT_TRUE(bytes);
  ExpectShowsTheCube(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  EXPECT_NE(capture->previewImage->texture, nullptr);

  // Without a picture the preview must show this very texture, hence the comparison of pointers.
  capture->emptyGalleryImage = std::make_shared<engine::Texture>(2, 2);
  capture->SetCapturePreviews(nullptr);
  EXPECT_EQ(capture->previewImage->texture.get(), capture->emptyGalleryImage.get());
}

TEST(CaptureStampTest, LocalTimeWithTenThousandthsAndNoSeparators) {
  // FileStamp uses local time, so the zone is fixed to UTC to make the expected strings hold on
  // any machine.
  setenv("TZ", "UTC", 1);
  tzset();
  // 2026-05-01 10:10:10.0123 UTC
  EXPECT_EQ(CaptureController::FileStamp(1777630210.0123), "202605011010100123");
  // The fraction .99999 must be cut to 9999, with the seconds staying at 10.
  EXPECT_EQ(CaptureController::FileStamp(1777630210.99999), "202605011010109999");
  // A whole second must still give four digits, padded with zeros.
  EXPECT_EQ(CaptureController::FileStamp(1777630209.0), "202605011010090000");
}

TEST_F(CaptureTest, OpeningTheLastCaptureChoosesThePlugInCall) {
  engine::LogCapture log;
  // Nothing has been captured yet, so the call must log an error and never reach the plug-in.
  capture->OpenLastCapture(false);
  EXPECT_TRUE(log.Contains("Error opening media file False"));
  EXPECT_TRUE(opened.empty());

  capture->lastCapture = dir + "/202605011010100123.jpg";
  // The content need not be a real JPEG, as only the name decides between the image and the video
  // call.
  ASSERT_TRUE(Files::WriteAllBytes(capture->lastCapture, "JPEG"));
  capture->OpenLastCapture(false);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], capture->lastCapture);  // opened in the viewer
  capture->OpenLastCapture(true);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], engine::DesktopAndroidBridge::sharedFolder());

  // A video cannot be shown by the desktop bridge: the failure is reported, not thrown.
  capture->lastCapture = dir + "/clip.mp4";
  ASSERT_TRUE(Files::WriteAllBytes(capture->lastCapture, "MP4"));
  capture->OpenLastCapture(false);
  EXPECT_TRUE(log.Contains("OpenLastCapture():False"));
  EXPECT_GE(log.Count("Error opening media file False"), 1);

  auto* opener = capture->GetComponent<AndroidImageOpener>();
  EXPECT_FALSE(opener->GetThumbnail(dir + "/none.jpg", false));
  EXPECT_TRUE(log.ContainsPart("none.jpg tumbnail"));
  // The desktop bridge hands back the file's own bytes as its thumbnail, so the four letters
  // written above return unchanged.
  EXPECT_EQ(opener->GetThumbnail(dir + "/202605011010100123.jpg", false),
            (std::vector<uint8_t>{'J', 'P', 'E', 'G'}));
}

}  // namespace
}  // namespace scooter
