#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Opening addresses and files with the operating system: web pages and map searches in the
// browser, "tel:" / "tel://" numbers in the dialler, "mailto:" in the mail program, pictures in
// the image viewer. On the desktop this is xdg-open, started directly with its argument (no
// shell ever sees the address).
class UrlOpener {
 public:
  // What actually starts the program; returns whether it could be started.
  using Handler = std::function<bool(const std::string& target)>;

  // False, with a warning, for a scheme other than http, https, tel, mailto, sms or geo, or for
  // an address holding spaces or control characters (escape them first).
  static bool Open(std::string_view url);
  // False, with a warning, unless `path` is an existing regular file.
  static bool OpenFile(std::string_view path);
  // False, with a warning, unless `path` is an existing folder (shown in the file manager).
  static bool OpenFolder(std::string_view path);

  // Replaces xdg-open (a phone build, tests); an empty handler restores it.
  static void SetHandler(Handler handler);
  static bool RunXdgOpen(const std::string& target);
};

}  // namespace engine
