/*
 * Turns requests about capture files into Java calls on the image-opener plug-in. The public
 * methods choose a Java method name from their flags and go through CallPlugin, which makes the
 * plug-in object, puts the current activity in front of the arguments where asked, and returns a
 * JavaResult. Each caller then turns a failed result into a log line plus false or nullopt where
 * it has a return value.
 */
#include "capture/AndroidImageOpener.h"

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"

namespace scooter {

using engine::AndroidBridge;
using engine::JavaResult;

namespace {
// A fresh plug-in object per call, as the plug-in expects.
JavaResult CallPlugin(const char* method, AndroidBridge::Args args, bool withActivity) {
  AndroidBridge& b = AndroidBridge::Instance();
  JavaResult plugin = b.NewObject(AndroidImageOpener::kPluginClass);
  // A failure here or at the activity comes back as the result itself, so callers need one ok()
  // test for the whole chain.
  if (!plugin.ok()) return plugin;
  if (withActivity) {
    JavaResult activity = b.CurrentActivity();
    if (!activity.ok()) return activity;
    args.insert(args.begin(), activity.value);
  }
  return b.Call(plugin.AsObject(), method, args);
}
}  // namespace

bool AndroidImageOpener::OpenMedia(const std::string& path, const std::string& appMediaBucketName,
                                   bool isVideo, bool share) {
  // Sharing leaves the bucket name out: a shared video becomes shareThisVideo(activity, path), an
  // opened image openThisImage(activity, path, bucket).
  JavaResult r = share ? CallPlugin(isVideo ? "shareThisVideo" : "shareThisImage", {path}, true)
                       : CallPlugin(isVideo ? "openThisVideo" : "openThisImage",
                                    {path, appMediaBucketName}, true);
  if (!r.ok()) engine::Log::Error("Cannot open " + path + ": " + r.exception);
  return r.ok();
}

std::optional<std::vector<std::uint8_t>> AndroidImageOpener::GetThumbnail(const std::string& path,
                                                                          bool isVideo) {
  JavaResult r = CallPlugin(isVideo ? "getVideoThumbnail" : "getImageThumbnail", {path}, false);
  if (!r.ok()) {
    engine::Log::Warning("Error getting " + path + " tumbnail");
    return std::nullopt;
  }
  return r.AsBytes();
}

void AndroidImageOpener::ScanToGallery(const std::string& path) {
  JavaResult r = CallPlugin("scanToGallery", {path}, true);
  if (!r.ok()) engine::Log::Error("Gallery scan failed: " + r.exception);
}

}  // namespace scooter
