/*
 * Imitates the small part of Android and Java that the app calls, using plain objects that hold a
 * class name and a map of named fields. Callers build objects with NewObject or CallStatic, change
 * them with Call, and then pass an intent to startActivity or a path to a plugin method. That last
 * step becomes a desktop action, such as copying a file, opening it or filling the clipboard.
 * Dispatch compares class and method names as text, and failures come back as the text of a Java
 * exception.
 */
#include "engine/device/DesktopAndroidBridge.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/device/DeviceLocale.h"
#include "engine/device/Files.h"
#include "engine/device/UrlOpener.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Objects carry these names and the dispatch compares against them, so a caller's spelling has to
// match exactly.
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kContext = "android.content.Context";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kFile = "java.io.File";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kLocale = "java.util.Locale";
constexpr const char* kCurrency = "java.util.Currency";
constexpr const char* kFileProvider = "androidx.core.content.FileProvider";
constexpr const char* kSharePlugin = "com.tessaro.tessaroplugins.SharePlugin";
constexpr const char* kImagePlugin = "com.tessaro.marlow.openimgplugin.Bridge";

// GetStatic hands these texts to callers and StartActivity compares against the same ones, so the
// two cannot drift apart.
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kActionView = "android.intent.action.VIEW";
constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kExtraStream = "android.intent.extra.STREAM";
constexpr const char* kExtraTitle = "android.intent.extra.TITLE";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraIntent = "android.intent.extra.INTENT";

std::shared_ptr<JavaObject> Make(const char* className) {
  auto o = std::make_shared<JavaObject>();
  o->className = className;
  return o;
}

JavaResult NoClass(std::string_view c) {
  return JavaResult::Throw("java.lang.ClassNotFoundException: " + std::string(c));
}
JavaResult NoMethod(std::string_view c, std::string_view m) {
  return JavaResult::Throw("java.lang.NoSuchMethodError: " + std::string(c) + "." + std::string(m));
}
JavaResult BadArgument(const std::string& why) {
  return JavaResult::Throw("java.lang.IllegalArgumentException: " + why);
}

// Null means that the argument is missing or of another type; most callers report either case as a
// Java null pointer.
const std::string* StringArg(const AndroidBridge::Args& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
// The class name must match exactly, with no inheritance: an Activity object is refused where a
// Context is asked for, although on Android an Activity is a Context.
std::shared_ptr<JavaObject> ObjectArg(const AndroidBridge::Args& args, std::size_t i,
                                      std::string_view className) {
  if (i >= args.size()) return nullptr;
  auto* o = std::get_if<std::shared_ptr<JavaObject>>(&args[i]);
  return o && *o && (*o)->className == className ? *o : nullptr;
}
const std::int64_t* IntArg(const AndroidBridge::Args& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::int64_t>(&args[i]) : nullptr;
}

std::shared_ptr<JavaObject> MakeLocale(const std::string& language, const std::string& country) {
  auto l = Make(kLocale);
  l->fields["language"] = language;
  l->fields["country"] = country;
  return l;
}

std::shared_ptr<JavaObject> MakeFile(const std::string& path) {
  auto f = Make(kFile);
  f->fields["path"] = path;
  return f;
}

// A text field, "" when the object has none.
std::string Text(const JavaObject& o, const std::string& field) {
  auto* v = o.Get<std::string>(field);
  return v ? *v : std::string();
}

// The path of a file given as a path text or as a java.io.File.
std::string PathArg(const AndroidBridge::Args& args, std::size_t i) {
  if (auto* s = StringArg(args, i)) return *s;
  if (auto f = ObjectArg(args, i, kFile))
    if (auto* p = f->Get<std::string>("path")) return *p;
  // Empty stands for a missing argument, a wrong type and an empty path alike, so callers need a
  // single test.
  return "";
}

}  // namespace

// The activity and the context are created once, so repeated requests return the same objects.
DesktopAndroidBridge::DesktopAndroidBridge(std::string packageName)
    : package_(std::move(packageName)), activity_(Make(kActivity)), context_(Make(kContext)) {}

// Lies inside the persistent-data folder, so the copies made here can themselves be given to
// getUriForFile.
std::string DesktopAndroidBridge::sharedFolder() {
  return Files::Combine(Application::persistentDataPath(), "Shared");
}

// Copies the file into the shared folder and then shows that folder. Returns the path of the copy,
// or an empty string when the source is missing or the copy fails; the source stays as it is.
std::string DesktopAndroidBridge::ShareFile(const std::string& path) {
  if (!Files::Exists(path)) {
    Log::Error("Share: no file " + path);
    return "";
  }
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // The counter separates shares made within the same second: sharing deck.png twice gives names
  // ending in -1-deck.png and -2-deck.png. It starts over with a new bridge, where the time stamp
  // tells the names apart.
  std::string name =
      std::string(stamp) + "-" + std::to_string(++shares_) + "-" + Files::FileName(path);
  std::string copy = Files::Combine(sharedFolder(), name);
  auto bytes = Files::ReadAllBytes(path);
  // The read is tested first, since the bytes may be dereferenced only when there are some.
  if (!bytes || !Files::WriteAllBytes(copy, *bytes)) {
    Log::Error("Share: could not copy " + path + " to " + copy);
    return "";
  }
  Log::Info("Shared " + copy);
  // The desktop's share sheet: the folder of shared pictures, to attach or send from there.
  UrlOpener::OpenFolder(sharedFolder());
  // Whether the folder could be shown does not change the result; the finished copy is what
  // counts.
  return copy;
}

// Uses XDG_PICTURES_DIR, else Pictures under the home folder, else Pictures under the working
// directory, and adds a subfolder for the app.
std::string DesktopAndroidBridge::picturesFolder() {
  const char* xdg = std::getenv("XDG_PICTURES_DIR");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = Files::Combine(home && *home ? home : ".", "Pictures");
  }
  return Files::Combine(base, "Scooter configurator");
}

// Stands in for Android's media scan by copying the file to the pictures folder. Unlike ShareFile
// it keeps the plain file name, so two sources with the same name have the same target.
std::string DesktopAndroidBridge::ScanToPictures(const std::string& path) {
  auto bytes = Files::ReadAllBytes(path);
  std::string copy = Files::Combine(picturesFolder(), Files::FileName(path));
  if (!bytes || !Files::WriteAllBytes(copy, *bytes)) {
    Log::Error("Gallery scan: could not copy " + path + " to " + copy);
    return "";
  }
  Log::Info("Gallery scan: " + copy);
  return copy;
}

JavaResult DesktopAndroidBridge::CurrentActivity() { return JavaResult::Of(activity_); }

JavaResult DesktopAndroidBridge::NewObject(std::string_view className, const Args& args) {
  if (className == kIntent) {
    auto intent = Make(kIntent);
    // Both arguments are optional and a wrong type is passed over silently, so this branch serves
    // Intent(), Intent(action) and Intent(action, uri).
    if (auto* action = StringArg(args, 0)) intent->fields["action"] = *action;
    if (auto uri = ObjectArg(args, 1, kUri)) intent->fields["data"] = uri;
    return JavaResult::Of(intent);
  }
  if (className == kFile) {
    // Covers File(path) and File(parent, child), where the parent may be a text or another File:
    // "/data" with "a.png" gives /data/a.png.
    std::string path = PathArg(args, 0);
    if (path.empty()) return JavaResult::Throw("java.lang.NullPointerException");
    if (auto* child = StringArg(args, 1)) path = Files::Combine(path, *child);
    return JavaResult::Of(MakeFile(path));
  }
  if (className == kLocale) {
    auto* language = StringArg(args, 0);
    if (!language) return JavaResult::Throw("java.lang.NullPointerException");
    auto* country = StringArg(args, 1);
    // A missing country is stored as an empty text, which toString later leaves out.
    return JavaResult::Of(MakeLocale(*language, country ? *country : ""));
  }
  if (className == kSharePlugin || className == kImagePlugin) {
    // The plugins have just a constructor without arguments; <init> is the JVM's name for a
    // constructor.
    if (!args.empty()) return NoMethod(className, "<init>");
    // Make takes a C string and a string_view need not end in a null, so the matching constant is
    // passed instead of className.
    return JavaResult::Of(Make(className == kSharePlugin ? kSharePlugin : kImagePlugin));
  }
  return NoClass(className);
}

JavaResult DesktopAndroidBridge::GetStatic(std::string_view className, std::string_view field) {
  if (className == kIntent) {
    static const std::pair<const char*, const char*> texts[] = {
        {"ACTION_SEND", kActionSend},       {"ACTION_VIEW", kActionView},
        {"ACTION_CHOOSER", kActionChooser}, {"EXTRA_STREAM", kExtraStream},
        {"EXTRA_TITLE", kExtraTitle},       {"EXTRA_TEXT", kExtraText},
        {"EXTRA_INTENT", kExtraIntent}};
    for (auto& [name, value] : texts)
      if (field == name) return JavaResult::Of(std::string(value));
    // Flags are 64-bit integers because IntArg, which reads them back in addFlags and setFlags,
    // accepts no other type.
    if (field == "FLAG_ACTIVITY_NEW_TASK") return JavaResult::Of(std::int64_t{0x10000000});
    if (field == "FLAG_GRANT_READ_URI_PERMISSION") return JavaResult::Of(std::int64_t{1});
  }
  // An unknown class ends here too, so it is reported as a missing field and not as a missing
  // class.
  return JavaResult::Throw("java.lang.NoSuchFieldError: " + std::string(className) + "." +
                           std::string(field));
}

JavaResult DesktopAndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                            const Args& args) {
  if (className == kLocale && method == "getDefault")
    return JavaResult::Of(MakeLocale(DeviceLocale::Language(), DeviceLocale::Country()));

  if (className == kCurrency && method == "getInstance") {
    auto locale = ObjectArg(args, 0, kLocale);
    if (!locale) return JavaResult::Throw("java.lang.NullPointerException");
    const std::string* country = locale->Get<std::string>("country");
    // The currency follows from the country alone; the language plays no part. A country without a
    // known currency becomes an IllegalArgumentException, as in Java.
    auto code = country ? DeviceLocale::CurrencyCode(*country) : std::nullopt;
    if (!code)
      return BadArgument("Unsupported ISO 3166 country code: " + (country ? *country : ""));
    auto currency = Make(kCurrency);
    currency->fields["code"] = *code;
    return JavaResult::Of(currency);
  }

  if (className == kIntent && method == "createChooser") {
    auto target = ObjectArg(args, 0, kIntent);
    if (!target) return JavaResult::Throw("java.lang.NullPointerException");
    // The chooser is itself an intent that carries the real one as an extra; StartActivity unwraps
    // it again.
    auto chooser = Make(kIntent);
    chooser->fields["action"] = std::string(kActionChooser);
    // The prefix keeps extras apart from the intent's own fields, such as action and flags, which
    // live in the same map.
    chooser->fields[std::string("extra:") + kExtraIntent] = target;
    if (auto* title = StringArg(args, 1))
      chooser->fields[std::string("extra:") + kExtraTitle] = *title;
    return JavaResult::Of(chooser);
  }

  if (className == kUri && method == "parse") {
    auto* text = StringArg(args, 0);
    if (!text) return JavaResult::Throw("java.lang.NullPointerException");
    // A parsed Uri gets its text but no path field, even for a file address. StartActivity
    // therefore opens it by its text and refuses it as a shared stream.
    auto uri = Make(kUri);
    uri->fields["uri"] = *text;
    return JavaResult::Of(uri);
  }

  if (className == kFileProvider && method == "getUriForFile") {
    // This must be the object from getApplicationContext; the activity itself does not pass the
    // exact class test.
    auto context = ObjectArg(args, 0, kContext);
    auto* authority = StringArg(args, 1);
    std::string path = PathArg(args, 2);
    if (!context || !authority || path.empty())
      return JavaResult::Throw("java.lang.NullPointerException");
    // For the package com.example.app the one accepted authority is com.example.app.fileprovider.
    if (*authority != package_ + ".fileprovider")
      return BadArgument("Couldn't find meta-data for provider with authority " + *authority);
    // The provider's paths cover the persistent-data folder and nothing else.
    std::error_code ec;
    // Canonical paths resolve links and ".." parts, so the comparison is about real locations and
    // not spelling. The weak form also accepts a file that does not exist yet.
    fs::path root = fs::weakly_canonical(Application::persistentDataPath(), ec);
    fs::path file = fs::weakly_canonical(path, ec);
    // Compared part by part, not as a text prefix. With the root /data/app, /data/app/Shared/a.png
    // gives Shared/a.png and passes, while /data/app2/a.png gives ../app2/a.png and is refused.
    fs::path rel = file.lexically_relative(root);
    if (ec || rel.empty() || *rel.begin() == "..")
      return BadArgument("Failed to find configured root that contains " + path);
    auto uri = Make(kUri);
    uri->fields["uri"] = "content://" + *authority + "/files/" + rel.generic_string();
    // The real path travels beside the content address; StartActivity needs it to find the file on
    // disk.
    uri->fields["path"] = file.string();
    return JavaResult::Of(uri);
  }

  if (className == kIntent || className == kLocale || className == kCurrency || className == kUri ||
      className == kFileProvider)
    return NoMethod(className, method);
  return NoClass(className);
}

JavaResult DesktopAndroidBridge::Call(const std::shared_ptr<JavaObject>& target,
                                      std::string_view method, const Args& args) {
  if (!target) return JavaResult::Throw("java.lang.NullPointerException");
  const std::string& c = target->className;

  // Both objects know the package name; the other methods belong to the activity alone.
  if (c == kActivity || c == kContext) {
    if (method == "getPackageName") return JavaResult::Of(package_);
    if (c == kActivity && method == "getApplicationContext") return JavaResult::Of(context_);
    if (c == kActivity && method == "startActivity") {
      auto intent = ObjectArg(args, 0, kIntent);
      if (!intent) return JavaResult::Throw("java.lang.NullPointerException");
      return StartActivity(intent);
    }
    if (c == kActivity && method == "finish") {
      // This just sets a flag that the frame loop looks at, so the code after finish still runs.
      Application::Quit();
      // The empty variant value stands for a void result here and for a Java null in getters such
      // as getAction.
      return JavaResult::Of(std::monostate{});
    }
    return NoMethod(c, method);
  }

  if (c == kIntent) {
    if (method == "setAction" || method == "setType") {
      auto* text = StringArg(args, 0);
      if (!text) return JavaResult::Throw("java.lang.NullPointerException");
      // Setters change the intent in place and return the same object, so calls can be chained as
      // in Java.
      target->fields[method == "setAction" ? "action" : "type"] = *text;
      return JavaResult::Of(target);
    }
    if (method == "setData") {
      auto uri = ObjectArg(args, 0, kUri);
      if (!uri) return JavaResult::Throw("java.lang.NullPointerException");
      target->fields["data"] = uri;
      return JavaResult::Of(target);
    }
    if (method == "putExtra") {
      auto* name = StringArg(args, 0);
      if (!name || args.size() < 2) return JavaResult::Throw("java.lang.NullPointerException");
      // The value is stored with whatever type it has; StartActivity checks the type when it reads
      // the extra.
      target->fields["extra:" + *name] = args[1];
      return JavaResult::Of(target);
    }
    if (method == "addFlags" || method == "setFlags") {
      auto* flags = IntArg(args, 0);
      if (!flags) return BadArgument("flags must be an int");
      const std::int64_t* old = target->Get<std::int64_t>("flags");
      // addFlags merges bits and setFlags replaces them: 0x10000000 followed by adding 1 gives
      // 0x10000001, while setting 1 leaves 1.
      target->fields["flags"] = method == "addFlags" ? (old ? *old : 0) | *flags : *flags;
      return JavaResult::Of(target);
    }
    if (method == "getAction" || method == "getType") {
      auto* v = target->Get<std::string>(method == "getAction" ? "action" : "type");
      // An action or type that was never set comes back as null, whereas unset flags read as 0.
      return JavaResult::Of(v ? JavaValue(*v) : JavaValue(std::monostate{}));
    }
    if (method == "getFlags") {
      auto* v = target->Get<std::int64_t>("flags");
      return JavaResult::Of(v ? *v : std::int64_t{0});
    }
    return NoMethod(c, method);
  }

  if (c == kFile) {
    std::string path = Text(*target, "path");
    if (method == "getPath") return JavaResult::Of(path);
    if (method == "getAbsolutePath") {
      std::error_code ec;
      // The overload with an error code yields an empty path on failure, where the plain one would
      // throw a C++ exception out of the bridge.
      return JavaResult::Of(fs::absolute(path, ec).string());
    }
    if (method == "getName") return JavaResult::Of(Files::FileName(path));
    // Java's File.exists is true for folders as well, so both kinds are asked for.
    if (method == "exists")
      return JavaResult::Of(Files::Exists(path) || Files::DirectoryExists(path));
    return NoMethod(c, method);
  }

  if (c == kUri && method == "toString") return JavaResult::Of(Text(*target, "uri"));

  if (c == kLocale) {
    if (method == "getLanguage") return JavaResult::Of(Text(*target, "language"));
    if (method == "getCountry") return JavaResult::Of(Text(*target, "country"));
    if (method == "toString") {
      std::string language = Text(*target, "language");
      std::string country = Text(*target, "country");
      // "en" with "US" gives en_US; without a country it is just en.
      return JavaResult::Of(country.empty() ? language : language + "_" + country);
    }
    return NoMethod(c, method);
  }

  if (c == kCurrency) {
    if (method == "getCurrencyCode" || method == "toString")
      return JavaResult::Of(Text(*target, "code"));
    return NoMethod(c, method);
  }

  if (c == kSharePlugin || c == kImagePlugin) {
    // Both plugins share scanToGallery; the other methods exist on the image plugin alone. Except
    // for the thumbnails, they take the activity first and the path second.
    bool imagePlugin = c == kImagePlugin;
    if (method == "scanToGallery") {
      std::string path = PathArg(args, 1);
      if (!ObjectArg(args, 0, kActivity) || path.empty())
        return JavaResult::Throw("java.lang.NullPointerException");
      if (ScanToPictures(path).empty()) return JavaResult::Throw("java.io.IOException: " + path);
      return JavaResult::Of(std::monostate{});
    }
    if (imagePlugin && (method == "shareThisImage" || method == "shareThisVideo")) {
      std::string path = PathArg(args, 1);
      if (!ObjectArg(args, 0, kActivity) || path.empty())
        return JavaResult::Throw("java.lang.NullPointerException");
      // An empty result means a missing source or a failed copy; both reach the caller as the same
      // exception, and the log tells them apart.
      if (ShareFile(path).empty())
        return JavaResult::Throw("java.io.FileNotFoundException: " + path);
      return JavaResult::Of(std::monostate{});
    }
    if (imagePlugin && (method == "openThisImage" || method == "openThisVideo")) {
      std::string path = PathArg(args, 1);
      // The third argument has to be a text, but its value has no effect here.
      if (!ObjectArg(args, 0, kActivity) || path.empty() || !StringArg(args, 2))
        return JavaResult::Throw("java.lang.NullPointerException");
      if (!UrlOpener::OpenFile(path))
        return JavaResult::Throw("java.io.FileNotFoundException: " + path);
      return JavaResult::Of(std::monostate{});
    }
    if (imagePlugin && method == "getImageThumbnail") {
      // The path comes first here, as no activity is passed. The result is the whole file, byte
      // for byte, not a scaled picture.
      std::string path = PathArg(args, 0);
      auto bytes = Files::ReadAllBytes(path);
      if (!bytes) return JavaResult::Throw("java.io.FileNotFoundException: " + path);
      return JavaResult::Of(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    }
    if (imagePlugin && method == "getVideoThumbnail")
      return JavaResult::Throw("java.io.IOException: no video thumbnails on the desktop");
    return NoMethod(c, method);
  }

  // Reached for a Uri method other than toString and for objects of a class without a branch
  // above.
  return NoMethod(c, method);
}

// Unwraps a chooser, then acts on the inner intent: SEND copies a file or text, VIEW opens
// something. An intent that fits neither ends in the exception at the bottom, as on a device where
// no app can handle it.
JavaResult DesktopAndroidBridge::StartActivity(const std::shared_ptr<JavaObject>& intent) {
  std::shared_ptr<JavaObject> target = intent;
  const std::string* action = intent->Get<std::string>("action");
  if (action && *action == kActionChooser) {
    auto* inner = intent->Get<std::shared_ptr<JavaObject>>(std::string("extra:") + kExtraIntent);
    // A chooser without an inner intent stays the target; its own action matches no case below, so
    // it ends in the exception.
    if (inner && *inner) target = *inner;
  }
  // Read again, because the target may now be the inner intent with an action of its own.
  action = target->Get<std::string>("action");
  std::string act = action ? *action : "";
  if (act == kActionSend) {
    // The stream is tried before the text, so an intent with both shares the file and the text is
    // ignored.
    if (auto* stream =
            target->Get<std::shared_ptr<JavaObject>>(std::string("extra:") + kExtraStream);
        stream && *stream && (*stream)->className == kUri) {
      auto* path = (*stream)->Get<std::string>("path");
      // The path field is set by getUriForFile, so a Uri made with parse is refused here.
      if (!path) return BadArgument("the desktop shares content:// files of this app only");
      if (ShareFile(*path).empty())
        return JavaResult::Throw("java.io.FileNotFoundException: " + *path);
      return JavaResult::Of(std::monostate{});
    }
    if (auto* text = target->Get<std::string>(std::string("extra:") + kExtraText)) {
      Clipboard::SetText(*text);
      Log::Info("Shared text (copied to the clipboard): " + *text);
      return JavaResult::Of(std::monostate{});
    }
  }
  if (act == kActionView) {
    // A Uri with a path field is opened as a local file, another one by its address text. If the
    // opener turns that address down, control falls through to the exception.
    if (auto* data = target->Get<std::shared_ptr<JavaObject>>("data"); data && *data) {
      if (auto* path = (*data)->Get<std::string>("path")) {
        UrlOpener::OpenFile(*path);
        return JavaResult::Of(std::monostate{});
      }
      if (UrlOpener::Open(Text(**data, "uri"))) return JavaResult::Of(std::monostate{});
    }
  }
  return JavaResult::Throw(
      "android.content.ActivityNotFoundException: No Activity found to handle Intent { act=" + act +
      " }");
}

}  // namespace engine
