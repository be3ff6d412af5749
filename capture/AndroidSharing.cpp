/*
 * Puts a picture, given as bytes or as a file, into one temporary file and offers that file to
 * other apps with an Android send intent. Both Share overloads write the file first and then run
 * DoAllTheRoutine, which always sends whatever is at TempSharePath(). The routine must therefore
 * come after a successful write.
 */
#include "capture/AndroidSharing.h"

#include "engine/core/Log.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"

namespace scooter {

using engine::AndroidBridge;
using engine::Files;
using engine::JavaResult;

std::string AndroidSharing::TempSharePath() {
  return Files::Combine(engine::Application::persistentDataPath(), tempShareFilename);
}

void AndroidSharing::Share(const std::vector<std::uint8_t>& imageData) {
  if (!Files::WriteAllBytes(
          TempSharePath(),
          std::string_view(reinterpret_cast<const char*>(imageData.data()), imageData.size()))) {
    engine::Log::Error("Share: cannot write " + TempSharePath());
    return;
  }
  DoAllTheRoutine();
}

void AndroidSharing::Share(const std::string& fileToCopy) {
  // A missing source ends the share quietly, while a failed read or write below is logged.
  if (!Files::Exists(fileToCopy)) return;
  auto bytes = Files::ReadAllBytes(fileToCopy);
  // The test of bytes comes first, so an unread file is never dereferenced.
  if (!bytes || !Files::WriteAllBytes(TempSharePath(), *bytes)) {
    engine::Log::Error("Share: cannot copy " + fileToCopy + " to " + TempSharePath());
    return;
  }
  DoAllTheRoutine();
}

void AndroidSharing::DoAllTheRoutine() {
  AndroidBridge& b = AndroidBridge::Instance();
  constexpr const char* kIntent = "android.content.Intent";
  auto constant = [&b](const char* field) { return b.GetStatic(kIntent, field).value; };
  // Each call's failure ends the routine with its exception logged; nothing is retried.
  JavaResult r;
  // Every step overwrites r, so a value needed later has to be copied out before the next step
  // runs.
  auto step = [&r](JavaResult result, const char* what) {
    r = std::move(result);
    if (!r.ok()) engine::Log::Error(std::string("Share failed at ") + what + ": " + r.exception);
    return r.ok();
  };

  if (!step(b.CurrentActivity(), "the activity")) return;
  auto activity = r.AsObject();
  if (!step(b.Call(activity, "getApplicationContext"), "getApplicationContext")) return;
  engine::JavaValue context = r.value;
  if (!step(b.Call(r.AsObject(), "getPackageName"), "getPackageName")) return;
  // A package "com.example.app" gives "com.example.app.fileprovider". The app's manifest must
  // declare a FileProvider under exactly this authority, or getUriForFile throws.
  std::string authority = r.AsString() + ".fileprovider";
  if (!step(b.NewObject(kIntent), "new Intent")) return;
  // The intent is kept in two forms: the object to call methods on, and the value to pass to
  // createChooser.
  engine::JavaValue intentValue = r.value;
  auto intent = r.AsObject();
  if (!step(b.Call(intent, "setAction", {constant("ACTION_SEND")}), "setAction")) return;
  if (!step(b.NewObject("java.io.File", {TempSharePath()}), "new File")) return;
  engine::JavaValue file = r.value;
  // Other apps cannot read a file private to this one by its path, so they get a content URI, with
  // the read-permission flag below.
  if (!step(b.CallStatic("androidx.core.content.FileProvider", "getUriForFile",
                         {context, authority, file}),
            "getUriForFile"))
    return;
  engine::JavaValue uri = r.value;
  // The || chain stops at the first failed step, so a half-filled intent never reaches the
  // chooser.
  if (!step(b.Call(intent, "setType", {std::string("image/*")}), "setType") ||
      !step(b.Call(intent, "putExtra", {constant("EXTRA_STREAM"), uri}), "putExtra") ||
      !step(b.Call(intent, "putExtra", {constant("EXTRA_TITLE"), std::string(title)}),
            "putExtra") ||
      !step(b.Call(intent, "addFlags", {constant("FLAG_ACTIVITY_NEW_TASK")}), "addFlags") ||
      !step(b.Call(intent, "addFlags", {constant("FLAG_GRANT_READ_URI_PERMISSION")}), "addFlags"))
    return;
  if (!step(b.CallStatic(kIntent, "createChooser", {intentValue, std::string("Share with")}),
            "createChooser"))
    return;
  // Here r still holds the chooser made by the step above; the argument is read before step
  // replaces r.
  step(b.Call(activity, "startActivity", {r.value}), "startActivity");
}

}  // namespace scooter
