/*
 * Runs the desktop bridge, the address opener and the currency lookup against real files in a
 * temporary folder. The fixture points the persistent-data path and the pictures folder into that
 * folder and puts a recorder in place of the system opener, so a test can check both what landed
 * on disk and which target was handed over. Those settings belong to the whole process, so
 * tear-down has to undo what set-up did. Bridge tests chain calls as Java code would: the object
 * or value of one JavaResult feeds the next call, and a failure shows as exception text. The last
 * test sets no recorder and starts a script as xdg-open instead.
 */
#include "engine/device/DesktopAndroidBridge.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/device/DeviceLocale.h"
#include "engine/device/Files.h"
#include "engine/device/UrlOpener.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// bridge_ is a member and so is built before SetUp sets the persistent-data path; the tests
// therefore rely on the bridge looking that path up when it is called, not when it is constructed.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/bridge_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    Application::SetPersistentDataPath(dir_);
    // The Pictures folder is only named here, not created; the gallery test therefore also needs
    // the scan to create it.
    setenv("XDG_PICTURES_DIR", Files::Combine(dir_, "Pictures").c_str(), 1);
    // The system's opener is the one thing this machine cannot show; record what it is given.
    UrlOpener::SetHandler([this](const std::string& target) {
      // Returning true reports the target as opened, so the bridge call that led here can succeed.
      opened_.push_back(target);
      return true;
    });
  }
  void TearDown() override {
    // The handler captured this fixture, so it has to go before the fixture is destroyed.
    UrlOpener::SetHandler({});
    unsetenv("XDG_PICTURES_DIR");
    DeviceLocale::Set("");
    Application::SetPersistentDataPath("");
    // The finish test leaves the quit request set; without the reset a later test would start with
    // it.
    Application::ResetQuit();
    fs::remove_all(dir_);
  }

  // The share routine exactly as the capture screen runs it, call by call.
  JavaResult ShareTempFile() {
    AndroidBridge& b = bridge_;
    auto activity = b.CurrentActivity().AsObject();
    auto context = b.Call(activity, "getApplicationContext").AsObject();
    // With the default package this gives "scooter.configurator.fileprovider", the authority that
    // getUriForFile accepts.
    std::string authority = b.Call(context, "getPackageName").AsString() + ".fileprovider";
    auto intent = b.NewObject("android.content.Intent").AsObject();
    b.Call(intent, "setAction", {b.GetStatic("android.content.Intent", "ACTION_SEND").value});
    auto file = b.NewObject("java.io.File", {Files::Combine(dir_, "tmpFile.jpg")}).AsObject();
    auto uri = b.CallStatic("androidx.core.content.FileProvider", "getUriForFile",
                            {context, authority, file});
    // A refused file ends the routine here, so the caller sees the exception of getUriForFile and
    // not a later error caused by an intent without a stream.
    if (!uri.ok()) return uri;
    b.Call(intent, "setType", {std::string("image/*")});
    b.Call(intent, "putExtra",
           {b.GetStatic("android.content.Intent", "EXTRA_STREAM").value, uri.value});
    b.Call(
        intent, "putExtra",
        {b.GetStatic("android.content.Intent", "EXTRA_TITLE").value, std::string("Shared image")});
    b.Call(intent, "addFlags",
           {b.GetStatic("android.content.Intent", "FLAG_ACTIVITY_NEW_TASK").value});
    b.Call(intent, "addFlags",
           {b.GetStatic("android.content.Intent", "FLAG_GRANT_READ_URI_PERMISSION").value});
    // The chooser is an intent around the send intent; startActivity gets only the outer one and
    // has to find the file through it.
    auto chooser = b.CallStatic("android.content.Intent", "createChooser",
                                {intent, std::string("Share with")});
    return b.Call(activity, "startActivity", {chooser.value});
  }

  std::vector<std::string> SharedFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a Shared folder that does not exist yet gives an empty list; the
    // overload without it would throw.
    for (auto& e : fs::directory_iterator(Files::Combine(dir_, "Shared"), ec))
      files.push_back(e.path().string());
    // Directory order is unspecified. Sorting by path gives the tests a fixed order, in which they
    // expect the later share to come last.
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string dir_;
  std::vector<std::string> opened_;
  DesktopAndroidBridge bridge_;
};

TEST_F(BridgeTest, ShareSequenceLandsInTheDesktopShare) {
  ASSERT_TRUE(Files::WriteAllBytes(Files::Combine(dir_, "tmpFile.jpg"), "first picture"));
  JavaResult r = ShareTempFile();
  ASSERT_TRUE(r.ok()) << r.exception;
  auto shared = SharedFiles();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(Files::ReadAllBytes(shared[0]), "first picture");
  // The folder of shared pictures is opened, to send the copy from there.
  EXPECT_EQ(opened_, std::vector<std::string>{DesktopAndroidBridge::sharedFolder()});

  // A second share overwrites the temporary file and offers the second picture.
  ASSERT_TRUE(Files::WriteAllBytes(Files::Combine(dir_, "tmpFile.jpg"), "second picture"));
  ASSERT_TRUE(ShareTempFile().ok());
  shared = SharedFiles();
  // Both shares start from the same tmpFile.jpg, so two files here prove that each copy gets its
  // own name and the first is not overwritten.
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(opened_.size(), 2u);
  EXPECT_EQ(Files::ReadAllBytes(shared[1]), "second picture");
}

TEST_F(BridgeTest, FileProviderServesOnlyItsAuthorityAndFolder) {
  auto context =
      bridge_.Call(bridge_.CurrentActivity().AsObject(), "getApplicationContext").AsObject();
  auto inside = bridge_.NewObject("java.io.File", {Files::Combine(dir_, "tmpFile.jpg")}).AsObject();
  auto uri =
      bridge_.CallStatic("androidx.core.content.FileProvider", "getUriForFile",
                         {context, std::string("scooter.configurator.fileprovider"), inside});
  ASSERT_TRUE(uri.ok()) << uri.exception;
  // The address holds the path relative to the persistent-data folder, under "files", and not the
  // absolute path on disk.
  EXPECT_EQ(bridge_.Call(uri.AsObject(), "toString").AsString(),
            "content://scooter.configurator.fileprovider/files/tmpFile.jpg");

  auto wrong = bridge_.CallStatic("androidx.core.content.FileProvider", "getUriForFile",
                                  {context, std::string("other.app.fileprovider"), inside});
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this class name; the message after it is left open.
  EXPECT_EQ(wrong.exception.rfind("java.lang.IllegalArgumentException", 0), 0u) << wrong.exception;
  // The second path is built from the persistent-data folder but leads out of it through "..", so
  // comparing the beginning of the path as text would not be enough to refuse it.
  for (std::string outside : {std::string("/etc/passwd"), Files::Combine(dir_, "../escape.jpg")}) {
    auto file = bridge_.NewObject("java.io.File", {outside}).AsObject();
    auto r = bridge_.CallStatic("androidx.core.content.FileProvider", "getUriForFile",
                                {context, std::string("scooter.configurator.fileprovider"), file});
    EXPECT_NE(r.exception.find("Failed to find configured root"), std::string::npos) << outside;
  }
}

TEST_F(BridgeTest, LocaleAndItsCurrency) {
  struct Case {
    const char* locale;
    const char* tag;
    const char* currency;  // null: IllegalArgumentException
  };
  // The encoding and the modifier are dropped: "en_US.UTF-8@x" becomes en_US and then USD. "C" and
  // "POSIX" become plain "en", and "fr" stays as it is; all three lack a country, so no currency
  // can be found and getInstance raises.
  Case cases[] = {{"en_AU.UTF-8", "en_AU", "AUD"},
                  {"de_AT", "de_AT", "EUR"},
                  {"en_US.UTF-8@x", "en_US", "USD"},
                  {"ja_JP", "ja_JP", "JPY"},
                  {"C", "en", nullptr},
                  {"POSIX", "en", nullptr},
                  {"fr", "fr", nullptr}};
  for (auto& c : cases) {
    DeviceLocale::Set(c.locale);
    auto locale = bridge_.CallStatic("java.util.Locale", "getDefault");
    ASSERT_TRUE(locale.ok());
    EXPECT_EQ(bridge_.Call(locale.AsObject(), "toString").AsString(), c.tag) << c.locale;
    auto currency = bridge_.CallStatic("java.util.Currency", "getInstance", {locale.value});
    if (c.currency) {
      ASSERT_TRUE(currency.ok()) << c.locale << ": " << currency.exception;
      EXPECT_EQ(bridge_.Call(currency.AsObject(), "toString").AsString(), c.currency);
    } else {
      EXPECT_EQ(currency.exception.rfind("java.lang.IllegalArgumentException", 0), 0u) << c.locale;
    }
  }
}

TEST_F(BridgeTest, ThePlugInsMapToDesktopActions) {
  std::string picture = Files::Combine(dir_, "20260501101010000.jpg");
  ASSERT_TRUE(Files::WriteAllBytes(picture, "JPEG"));
  auto activity = bridge_.CurrentActivity().value;
  auto plugin = bridge_.NewObject("com.tessaro.marlow.openimgplugin.Bridge").AsObject();
  ASSERT_TRUE(plugin);

  EXPECT_TRUE(bridge_.Call(plugin, "openThisImage", {activity, picture, std::string("")}).ok());
  ASSERT_EQ(opened_.size(), 1u);
  // Viewing hands over the original path, while sharing below works on a copy and opens the
  // folder.
  EXPECT_EQ(opened_[0], picture);

  EXPECT_TRUE(bridge_.Call(plugin, "shareThisImage", {activity, picture}).ok());
  ASSERT_EQ(SharedFiles().size(), 1u);
  EXPECT_EQ(Files::ReadAllBytes(SharedFiles()[0]), "JPEG");
  EXPECT_EQ(opened_.back(), DesktopAndroidBridge::sharedFolder());

  auto thumb = bridge_.Call(plugin, "getImageThumbnail", {picture});
  ASSERT_TRUE(thumb.ok());
  EXPECT_EQ(thumb.AsBytes(), (std::vector<std::uint8_t>{'J', 'P', 'E', 'G'}));
  EXPECT_FALSE(bridge_.Call(plugin, "getImageThumbnail", {Files::Combine(dir_, "none.jpg")}).ok());
  EXPECT_FALSE(bridge_.Call(plugin, "getVideoThumbnail", {picture}).ok());
  // x.mp4 was never written, so the failure here is that of a missing file; openThisVideo itself
  // is a known method.
  EXPECT_FALSE(
      bridge_
          .Call(plugin, "openThisVideo", {activity, Files::Combine(dir_, "x.mp4"), std::string("")})
          .ok());
  // The gallery of the desktop is the pictures folder: a scan puts a copy there.
  std::string inGallery =
      Files::Combine(dir_, "Pictures/Scooter configurator/20260501101010000.jpg");
  EXPECT_TRUE(bridge_.Call(plugin, "scanToGallery", {activity, picture}).ok());
  EXPECT_EQ(Files::ReadAllBytes(inGallery), "JPEG");
  // The copy is removed so that the check after the next scan can pass only if the share plug-in
  // wrote the file itself.
  Files::Delete(inGallery);

  auto sharePlugin = bridge_.NewObject("com.tessaro.tessaroplugins.SharePlugin").AsObject();
  EXPECT_TRUE(bridge_.Call(sharePlugin, "scanToGallery", {activity, picture}).ok());
  EXPECT_EQ(Files::ReadAllBytes(inGallery), "JPEG");
  EXPECT_FALSE(
      bridge_.Call(sharePlugin, "scanToGallery", {activity, Files::Combine(dir_, "none.jpg")})
          .ok());
  // The two plug-in classes have separate method sets: the share plug-in scans to the gallery but
  // does not know shareThisImage, even with valid arguments.
  EXPECT_FALSE(bridge_.Call(sharePlugin, "shareThisImage", {activity, picture}).ok());
}

TEST_F(BridgeTest, UnknownNamesRaiseTheirExceptions) {
  EXPECT_EQ(bridge_.NewObject("android.hardware.Camera").exception,
            "java.lang.ClassNotFoundException: android.hardware.Camera");
  auto intent = bridge_.NewObject("android.content.Intent").AsObject();
  EXPECT_EQ(bridge_.Call(intent, "launchMissiles").exception,
            "java.lang.NoSuchMethodError: android.content.Intent.launchMissiles");
  EXPECT_FALSE(bridge_.GetStatic("android.content.Intent", "EXTRA_NOTHING").ok());
  // A null target has to come back as a failed result and not crash, since a chain of calls passes
  // on whatever AsObject gave.
  EXPECT_FALSE(bridge_.Call(nullptr, "toString").ok());
  auto activity = bridge_.CurrentActivity().AsObject();
  // An intent with an action the desktop does not handle can still be built; the exception comes
  // only when it is started.
  auto odd =
      bridge_.NewObject("android.content.Intent", {std::string("android.intent.action.DIAL")});
  EXPECT_EQ(bridge_.Call(activity, "startActivity", {odd.value})
                .exception.rfind("android.content.ActivityNotFoundException", 0),
            0u);
}

TEST_F(BridgeTest, ViewIntentsOpenAddressesAndFinishQuits) {
  auto activity = bridge_.CurrentActivity().AsObject();
  auto uri = bridge_.CallStatic("android.net.Uri", "parse", {std::string("tel://0390001234")});
  auto view = bridge_.NewObject("android.content.Intent",
                                {std::string("android.intent.action.VIEW"), uri.value});
  EXPECT_TRUE(bridge_.Call(activity, "startActivity", {view.value}).ok());
  EXPECT_EQ(opened_, std::vector<std::string>{"tel://0390001234"});

  auto send =
      bridge_.NewObject("android.content.Intent", {std::string("android.intent.action.SEND")});
  // This send carries text and no file stream, so there is nothing to copy into Shared and the
  // text goes to the clipboard.
  bridge_.Call(send.AsObject(), "putExtra",
               {std::string("android.intent.extra.TEXT"), std::string("ABC123")});
  EXPECT_TRUE(bridge_.Call(activity, "startActivity", {send.value}).ok());
  EXPECT_EQ(Clipboard::GetText(), "ABC123");

  // Checked first so that the true below can only come from finish, which requests the quit and
  // returns normally.
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_TRUE(bridge_.Call(activity, "finish").ok());
  EXPECT_TRUE(Application::quitRequested());
}

TEST(UrlOpenerTest, OpensOnlyWebPhoneAndMailAddresses) {
  std::vector<std::string> opened;
  UrlOpener::SetHandler([&](const std::string& t) {
    opened.push_back(t);
    return true;
  });
  for (const char* ok :
       {"https://shop.example/sale/", "http://maps.example/maps/search/a%20b", "tel://0390001234",
        "tel:+61390001234", "mailto:shop@example.com", "HTTPS://SHOP.EXAMPLE"})
    EXPECT_TRUE(UrlOpener::Open(ok)) << ok;
  // Each entry breaks a different rule: no scheme, a scheme outside the list, a blank or line
  // break inside the address, or nothing after the scheme, as in "https:".
  for (const char* bad :
       {"", "file:///etc/passwd", "javascript:alert(1)", "-h", "/usr/bin/xterm", "https://a b",
        "https://x\n--version", "https:", "smb://host/share", "shop.example"})
    EXPECT_FALSE(UrlOpener::Open(bad)) << bad;
  // Six accepted addresses and six recorded ones: a refused address never reaches the handler.
  EXPECT_EQ(opened.size(), 6u);
  EXPECT_FALSE(UrlOpener::OpenFile("/no/such/file.jpg"));
  EXPECT_FALSE(UrlOpener::OpenFile("/tmp"));  // a folder is no picture
  // The handler refers to the local vector, so it must not outlive this test.
  UrlOpener::SetHandler({});
}

TEST(DeviceLocaleTest, CurrencyOfCountries) {
  EXPECT_EQ(DeviceLocale::CurrencyCode("AU"), "AUD");
  // Lower-case country codes are accepted. A code that is unknown or not two letters long gives
  // nullopt and no default currency.
  EXPECT_EQ(DeviceLocale::CurrencyCode("nz"), "NZD");
  EXPECT_EQ(DeviceLocale::CurrencyCode("GB"), "GBP");
  EXPECT_EQ(DeviceLocale::CurrencyCode(""), std::nullopt);
  EXPECT_EQ(DeviceLocale::CurrencyCode("Q1"), std::nullopt);
  EXPECT_EQ(DeviceLocale::CurrencyCode("AUS"), std::nullopt);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// xdg-open gets the address as one argument, exactly as given, with no shell in between: a
// stand-in xdg-open on PATH writes its first argument into a pipe the test reads.
TEST(UrlOpenerTest, XdgOpenReceivesTheAddressAsOneArgument) {
  char tmpl[] = "/tmp/xdg_test_XXXXXX";
  std::string dir = mkdtemp(tmpl);
  std::string fifo = dir + "/out";
  // The pipe has to exist before the script runs, otherwise the shell's redirection would create
  // an ordinary file of that name.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string script = dir + "/xdg-open";
  // The script prints its first argument, a bar and the argument count, so an address split into
  // two would end in "|2".
  ASSERT_TRUE(
      Files::WriteAllBytes(script, "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"" + fifo + "\"\n"));
  ::chmod(script.c_str(), 0755);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

  // The reading end is opened before the launch. O_NONBLOCK lets this open return without a
  // writer, and the script's own open then finds a reader and does not hang.
  int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // A shell would act on the &, the ; and the $( ), and the last would create the file "pwned".
  // The blank would make Open refuse this address, so RunXdgOpen is called directly.
  std::string target = "https://shop.example/a?b=1&c=$(touch " + dir + "/pwned);d";
  EXPECT_TRUE(UrlOpener::RunXdgOpen(target));
  std::string got;
  pollfd p{fd, POLLIN, 0};
  // Each wait lasts at most 20 seconds; if the script never writes, the loop ends and the
  // comparison below fails.
  while (::poll(&p, 1, 20000) > 0) {
    char buf[512];
    ssize_t n = ::read(fd, buf, sizeof buf);
    // No bytes can mean that the script has not written yet or that it has finished; only text
    // already received tells the two apart.
    if (n <= 0) {
      if (!got.empty()) break;  // the writer has closed
      continue;
    }
    got.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(got, target + "|1");
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
