/*
 * Checks AppOptions::Parse with a full command line whose values must come back, an empty one that
 * must leave the defaults, and a table of malformed ones that must give no options and a message
 * naming the culprit.
 */
#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace scooter {
namespace {

TEST(AppOptionsTest, ReadsTheCommandLine) {
  std::string error;
  auto o = AppOptions::Parse(
      {"--headless", "--frames", "12", "--screenshot", "out.png", "--model", "deck.glb", "--width",
       "1080", "--height", "1920", "--data-dir", "/tmp/d", "--content-dir", "/tmp/c"},
      &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 12);
  EXPECT_EQ(o->screenshot, "out.png");
  EXPECT_EQ(o->model, "deck.glb");
  EXPECT_EQ(o->width, 1080);
  EXPECT_EQ(o->height, 1920);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->contentDir, "/tmp/c");
  // No arguments at all is a valid command line.
  auto d = AppOptions::Parse({}, &error);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_EQ(d->frames, -1);
  EXPECT_EQ(d->width, 540);
  EXPECT_EQ(d->height, 960);
}

TEST(AppOptionsTest, RefusesMalformedArguments) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // "3x" fails because of the letter left over after the digits, while -5 and 99999 parse as
  // numbers and fail on the range 16 to 16384.
  std::vector<Case> cases = {
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "3x"}, "--frames"},
      {{"--width", "-5"}, "--width"},
      {{"--height", "99999"}, "--height"},
      {{"--model"}, "--model"},
      {{"--screenshot", ""}, "--screenshot"},
      {{"--fly"}, "unknown option \"--fly\""},
      {{"deck.glb"}, "unknown option"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AppOptions::Parse(c.args, &error)) << c.args[0];
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace scooter
