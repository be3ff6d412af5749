/*
 * Checks how file and command line combine and that a bad file leaves earlier settings alone. The
 * settings map is shared by the process, so each test clears it first. Files carry the process id
 * in their names, which keeps runs at the same time apart.
 */
#include "engine/device/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/device/Files.h"

namespace engine {
namespace {

TEST(SettingsTest, FileThenCommandLine) {
  Settings::Clear();
  std::string path = "/tmp/settings_test_" + std::to_string(getpid()) + ".json";
  ASSERT_TRUE(Files::WriteAllBytes(
      path,
      R"({"production-server": "https://shop.example", "test-server": "http://127.0.0.1:8081"})"));
  ASSERT_TRUE(Settings::LoadFile(path));
  EXPECT_EQ(Settings::Get(Settings::kProductionServer), "https://shop.example");
  const char* argv[] = {"app",        "--production-server=http://127.0.0.1:9000",
                        "--headless", "--test-server",
                        "http://t",   "--frames",
                        "3"};
  // Position 1 holds its value after the equals sign and position 3 takes position 4 as its value,
  // so 2, 5 and 6 are left over.
  auto rest = Settings::ApplyArguments(7, argv);
  EXPECT_EQ(Settings::Get(Settings::kProductionServer), "http://127.0.0.1:9000");
  EXPECT_EQ(Settings::Get(Settings::kTestServer), "http://t");
  // Unknown flags are left for the program.
  EXPECT_EQ(rest, (std::map<int, std::string>{{2, "--headless"}, {5, "--frames"}, {6, "3"}}));
  EXPECT_EQ(Settings::Get("maps-site", "none"), "none");
  Files::Delete(path);
}

TEST(SettingsTest, BadFilesChangeNothing) {
  Settings::Clear();
  Settings::Set(Settings::kWebShop, "https://keep");
  std::string path = "/tmp/settings_bad_" + std::to_string(getpid()) + ".json";
  // One text for each way to fail: not parseable, an array as the root, and a member that is not a
  // text.
  for (const char* text : {"not json", "[1]", R"({"web-shop": 5})"}) {
    ASSERT_TRUE(Files::WriteAllBytes(path, text));
    EXPECT_FALSE(Settings::LoadFile(path)) << text;
    EXPECT_EQ(Settings::Get(Settings::kWebShop), "https://keep") << text;
  }
  EXPECT_FALSE(Settings::LoadFile("/nonexistent/settings.json"));
  Files::Delete(path);
}

}  // namespace
}  // namespace engine
