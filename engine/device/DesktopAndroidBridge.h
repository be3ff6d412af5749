#pragma once

#include <memory>
#include <string>

#include "engine/device/AndroidBridge.h"

namespace engine {

// The Android bridge of the desktop build: the classes and calls the app makes, mapped to
// what a desktop offers. Everything else raises ClassNotFoundException or NoSuchMethodError.
//
//   current activity            getApplicationContext, getPackageName, startActivity, finish
//                               (finish quits the app)
//   java.util.Locale            getDefault (the desktop locale), getLanguage, getCountry,
//                               toString
//   java.util.Currency          getInstance(locale) (IllegalArgumentException for a locale
//                               without a country or currency), getCurrencyCode, toString
//   android.content.Intent      setAction, setType, setData, putExtra, addFlags, setFlags,
//                               createChooser, the ACTION_, EXTRA_ and FLAG_ constants
//   java.io.File                File(path), File(parent, child), getPath, getAbsolutePath,
//                               getName, exists
//   android.net.Uri             parse, toString
//   androidx.core.content.FileProvider
//                               getUriForFile(context, "<package>.fileprovider", file) for
//                               files inside the persistent-data folder
//   startActivity               a send of a file (directly or through a chooser) is the desktop
//                               share: the file is copied into <persistent-data>/Shared and that
//                               folder opened in the file manager; a view of an address opens it
//   com.tessaro.tessaroplugins.SharePlugin
//                               scanToGallery: copies the file into the pictures folder
//   com.tessaro.marlow.openimgplugin.Bridge
//                               shareThisImage / shareThisVideo: the desktop share;
//                               openThisImage / openThisVideo: the system viewer;
//                               getImageThumbnail: the picture's own bytes (no scaling here);
//                               getVideoThumbnail: unsupported (IOException);
//                               scanToGallery: as the share plug-in
class DesktopAndroidBridge : public AndroidBridge {
 public:
  static constexpr const char* kDefaultPackage = "scooter.configurator";

  explicit DesktopAndroidBridge(std::string packageName = kDefaultPackage);

  JavaResult NewObject(std::string_view className, const Args& args = {}) override;
  JavaResult Call(const std::shared_ptr<JavaObject>& target, std::string_view method,
                  const Args& args = {}) override;
  JavaResult CallStatic(std::string_view className, std::string_view method,
                        const Args& args = {}) override;
  JavaResult GetStatic(std::string_view className, std::string_view field) override;
  JavaResult CurrentActivity() override;

  // The desktop share of a file: the path of its copy in the "Shared" folder, or empty.
  std::string ShareFile(const std::string& path);
  static std::string sharedFolder();
  // The desktop's gallery: the copy of `path` in the pictures folder, or empty.
  std::string ScanToPictures(const std::string& path);
  // $XDG_PICTURES_DIR (else ~/Pictures) / "Scooter configurator".
  static std::string picturesFolder();

 private:
  JavaResult StartActivity(const std::shared_ptr<JavaObject>& intent);

  std::string package_;
  std::shared_ptr<JavaObject> activity_;
  std::shared_ptr<JavaObject> context_;
  int shares_ = 0;
};

}  // namespace engine
