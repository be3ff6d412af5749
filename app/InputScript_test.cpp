/*
 * Checks script playback at three levels: direct calls to the parser and the tag stripper,
 * gestures played into a bare scene, and whole program runs. For gestures, a component in the
 * scene writes down the touches it sees in each frame, and the test compares that list with the
 * expected one. For whole runs, a fixture writes the script into its own temporary directory,
 * passes it to App::Run and returns the exit status. The runs are then judged by that status, by
 * captured stderr and by the files left behind.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/UrlOpener.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;

TEST(InputScriptTest, AMalformedLineIsRefusedWithItsLineNumberBeforeAnythingRuns) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"wait 2\nfly 1 2", "s:2: unknown command \"fly\""},
      {"# note\n\ntap 10", "s:3: \"tap\" takes 2 argument(s)"},
      {"drag 1 2 3", "s:1: \"drag\" takes 4 to 5 argument(s)"},
      {"wait ten", "s:1: \"ten\" is not a number"},
      {"tap-text \"Save", "s:1: a quoted text is not closed"},
      {"key Hyper", "s:1: unknown key \"Hyper\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "s", &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // The C++ literal hands the parser a backslash followed by a quote or an n, so the escapes are
  // resolved inside the quoted text and the command stays on one script line.
  EXPECT_TRUE(
      InputScript::Parse("  # only comments\n\nwait-idle\nkey Escape\nkey a\n"
                         "expect-text \"Say \\\"hi\\\"\\nthere\"\n",
                         "s", &error))
      << error;
}

TEST(InputScriptTest, TextsMatchOnTheirVisibleCharacters) {
  EXPECT_EQ(InputScript::VisibleCharacters(
                "<color=#FF5757><s>1,234.95</s></color> <b><color=#14B6F0>999.95</color></b>"),
            "1,234.95 999.95");
  // A tag that is not known counts as visible text and stays.
  EXPECT_EQ(InputScript::VisibleCharacters("a <notatag> b"), "a <notatag> b");
}

// Records the fingers each frame shows.
class TouchRecorder : public engine::Component {
  ENGINE_COMPONENT(TouchRecorder)
 public:
  std::vector<std::string> frames;

 protected:
  void Update() override {
    std::string f;
    // The letter is picked by the numeric value of the phase, so the string has to follow the
    // order of the phase enum.
    for (const engine::Touch& t : engine::Input::touches())
      f += std::to_string(t.fingerId) + "BMSEC"[static_cast<int>(t.phase)];
    frames.push_back(f);
  }
};

TEST(InputScriptTest, EachGestureReleasesInAFrameBeforeTheNextOneBegins) {
  // Touches are static state shared by the whole process, so they are cleared here and again at
  // the end to keep other tests apart.
  engine::Input::Reset();
  engine::Scene scene;
  auto* rec = scene.CreateNode("Recorder")->AddComponent<TouchRecorder>();
  std::string error;
  auto script =
      InputScript::Parse("tap 10 10\ndrag 10 10 500 10 2\npinch 540 960 2 1\n", "s", &error);
  ASSERT_TRUE(script) << error;
  script->Begin({&scene, nullptr, nullptr});
  int frames = 0;
  // BeforeFrame comes before Step so that the recorder sees the input in the frame it was fed for.
  // The limit of 50 stops a script that does not end; this one needs nine frames: 2 for the tap, 4
  // for the drag, 3 for the pinch.
  while (script->BeforeFrame() && frames < 50) {
    scene.Step(1.0f / 60);
    ++frames;
  }
  EXPECT_FALSE(script->failed()) << script->failure();
  // Began, Moved, Ended per finger: a finger lifted in one frame goes down again in the next,
  // never in the same one (which would lose the release and the new touch's start).
  EXPECT_EQ(rec->frames,
            (std::vector<std::string>{"0B", "0E", "0B", "0M", "0M", "0E", "0B1B", "0M1M", "0E1E"}));
  engine::Input::Reset();
}

class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("input_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    o.headless = true;
    // A quarter of the 1080 x 1920 reference layout on both sides, so the shape of the screen is
    // unchanged.
    o.width = 270;
    o.height = 480;
    o.contentDir = CATALOGUE_TESTDATA;
    o.dataDir = (dir / "data").string();
    o.script = (dir / "s.script").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  int Play(const std::string& script) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run reads it.
    std::ofstream(o.script) << script;
    return App::Run(o);
  }
  fs::path dir;
  AppOptions o;
};

TEST_F(ScriptRunTest, AFailedCommandEndsTheRunWithOneLineNamingItsLine) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Play("wait-idle\nexpect-text \"Build your scooter\"\n# the next one fails\n"
                 "expect-text \"No such words\"\nscreenshot never.png\n"),
            1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(o.script + ":4: expect-text: \"No such words\" is not visible\n"),
            std::string::npos)
      << err;
  // The screenshot command stands after the failing line, so a file here would mean that the
  // script went on.
  EXPECT_FALSE(fs::exists("never.png"));
}

TEST_F(ScriptRunTest, TapsReachTheWidgetsAndCoveredOrHiddenTextsCannotBeTapped) {
  ::testing::internal::CaptureStderr();
  // The tutorial's scrim covers the tab bar, so its captions cannot be tapped yet.
  EXPECT_EQ(Play("wait-idle\ntap-text \"Builds\"\n"), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                ":2: tap-text: no visible element that can be tapped shows \"Builds\""),
            std::string::npos);
  // Drops what the first run saved, so the second one does not start from it.
  fs::remove_all(o.dataDir);
  std::string shot = (dir / "after.png").string();
  EXPECT_EQ(
      Play("wait-idle\ntap-text \"Start building\"\nwait 1\n"
           "expect-no-text \"Build your scooter\"\ntap-node /Canvas/BottomSheet/Tabs/Tab_Builds\n"
           "wait 1\nexpect-log \"CreateStartScooter()\"\nscreenshot " +
           shot + "\n"),
      0);
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(ScriptRunTest, AScriptedRunLogsAddressesInsteadOfOpeningThem) {
  // The address is opened after this run has returned, so the switch to logging has to outlast
  // App::Run.
  ASSERT_EQ(Play("wait 1\n"), 0);
  engine::LogCapture log;
  EXPECT_TRUE(engine::UrlOpener::Open("https://shop.example/configurator-cart/?data=e30="));
  EXPECT_TRUE(log.Contains("OpenURL: https://shop.example/configurator-cart/?data=e30="));
}

}  // namespace
}  // namespace scooter
