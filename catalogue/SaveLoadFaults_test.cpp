// The local files under faults: a writer killed at random moments (many of them inside a
// write) and a full disk. Every file is always either the old one or the new one, and the
// next start reads it.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "catalogue/Configuration.h"
#include "catalogue/SaveLoad.h"
#include "catalogue/UserSettings.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;
using testing::TempDataDir;

Configuration Build(int firstId, size_t parts) {
  Configuration c;
  c.name = "autosave";
  c.product_ids.assign(parts, firstId);
  c.product_ids_with_sku.assign(parts, "null");
  return c;
}

UserSettings Settings(const char* currency) {
  UserSettings s;
  s.currencyCode = currency;
  return s;
}

int TemporaryFiles(const std::string& dir) {
  int n = 0;
  for (auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().find(".tmp") != std::string::npos;
  return n;
}

TEST(SaveLoadFaultsTest, AWriterKilledInsideItsWritesLeavesOldOrNewFilesThatTheNextStartReads) {
  TempDataDir dir;
  const Configuration small = Build(101, 1), large = Build(201, 400);
  ASSERT_TRUE(SaveLoad::SaveToFile(small, SaveLoad::AutosaveFilename));
  ASSERT_TRUE(SaveLoad::SaveToFile(Settings("AUD"), SaveLoad::SettingsFilename));

  std::mt19937 rng(7);
  int kills = 0, insideWrites = 0;
  while (insideWrites < 50 && kills < 2000) {
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int i = 0;; ++i) {
        SaveLoad::SaveToFile(i % 2 ? large : small, SaveLoad::AutosaveFilename);
        SaveLoad::SaveToFile(Settings(i % 2 ? "USD" : "AUD"), SaveLoad::SettingsFilename);
      }
    }
    usleep(200 + rng() % 3000);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    ++kills;
    // A temporary file left behind: the kill landed between a write's start and its rename.
    if (TemporaryFiles(dir.path) > 0) ++insideWrites;

    // The next start: stale temporary files go, both files read as one of their versions.
    SaveLoad::RemoveStaleTemporaryFiles();
    EXPECT_EQ(TemporaryFiles(dir.path), 0);
    Configuration build;
    ASSERT_TRUE(SaveLoad::LoadFromFile(build, SaveLoad::AutosaveFilename)) << "kill " << kills;
    EXPECT_TRUE(build.product_ids == small.product_ids || build.product_ids == large.product_ids)
        << "kill " << kills << ": " << build.product_ids.size() << " ids";
    UserSettings settings;
    ASSERT_TRUE(SaveLoad::LoadFromFile(settings, SaveLoad::SettingsFilename)) << "kill " << kills;
    EXPECT_TRUE(settings.currencyCode == "AUD" || settings.currencyCode == "USD");
  }
  EXPECT_GE(insideWrites, 50) << "of " << kills << " kills";
  std::printf("%d kills, %d inside a write\n", kills, insideWrites);
}

// A real full disk: a small private tmpfs in a mount namespace of a child process (needs the
// right to mount; skipped without it).
TEST(SaveLoadFaultsTest, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
  TempDataDir dir;
  const std::string mountPoint = dir.path + "/small-disk";
  fs::create_directories(mountPoint);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(77);
    engine::Application::SetPersistentDataPath(mountPoint);
    const Configuration old = Build(101, 3), fresh = Build(201, 1200);
    if (!SaveLoad::SaveToFile(old, SaveLoad::AutosaveFilename)) _exit(10);
    // Fill the disk.
    std::string block(4096, 'x');
    for (int i = 0; engine::Files::AppendAllText(mountPoint + "/filler", block) && i < 100; ++i) {
    }
    if (SaveLoad::SaveToFile(fresh, SaveLoad::AutosaveFilename)) _exit(11);  // cannot fit
    Configuration read;
    if (!SaveLoad::LoadFromFile(read, SaveLoad::AutosaveFilename)) _exit(12);
    if (read.product_ids != old.product_ids) _exit(13);
    if (TemporaryFiles(mountPoint) != 0) _exit(14);  // the failed write cleaned up
    // With room again the new build is written.
    fs::remove(mountPoint + "/filler");
    if (!SaveLoad::SaveToFile(fresh, SaveLoad::AutosaveFilename)) _exit(15);
    if (!SaveLoad::LoadFromFile(read, SaveLoad::AutosaveFilename) ||
        read.product_ids != fresh.product_ids)
      _exit(16);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no right to mount a small disk here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "step " << WEXITSTATUS(status) << " failed";
}

}  // namespace
}  // namespace scooter
