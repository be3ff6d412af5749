/*
 * Checks an address or path and hands it to a replaceable handler, or to xdg-open when none is
 * set. Addresses must pass a scheme list and a character check; files and folders must exist as
 * the right kind. The default launcher forks twice, so the caller waits only for a short-lived
 * child and not for the program that shows the target.
 */
#include "engine/device/UrlOpener.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

UrlOpener::Handler& CurrentHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

bool Launch(const std::string& target) {
  auto& h = CurrentHandler();
  return h ? h(target) : UrlOpener::RunXdgOpen(target);
}

// Returns the first executable match in PATH order, or an empty text. Empty entries are skipped:
// "/a::/b" searches /a and /b, not the current folder.
std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // A trailing colon makes `start` equal to the size; substr then gives an empty entry, and the
  // loop ends at the missing colon.
  while (start <= dirs.size()) {
    std::size_t colon = dirs.find(':', start);
    std::string dir =
        dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + program;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return "";
}

}  // namespace

bool UrlOpener::Open(std::string_view url) {
  // Requiring the colon past position 0 also guarantees that url[0] exists when it is read.
  std::size_t colon = url.find(':');
  bool schemeOk = colon != std::string_view::npos && colon > 0 &&
                  std::isalpha(static_cast<unsigned char>(url[0]));
  std::string scheme;
  for (std::size_t i = 0; schemeOk && i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') schemeOk = false;
    // Schemes ignore case, so "HTTPS:" is compared as "https".
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  bool textOk = true;
  // Read as unsigned, bytes from 0x80 up pass, so UTF-8 text is not mistaken for control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) textOk = false;
  static const char* allowed[] = {"http", "https", "tel", "mailto", "sms", "geo"};
  bool allowedScheme = false;
  for (const char* a : allowed) allowedScheme = allowedScheme || scheme == a;
  // The last test refuses a bare "tel:". With no colon at all, `colon + 1` wraps to 0, but
  // schemeOk is already false then.
  if (!schemeOk || !textOk || !allowedScheme || colon + 1 >= url.size()) {
    Log::Warning("Not opening \"" + std::string(url) + "\": not a web, phone or mail address");
    return false;
  }
  Log::Info("Opening " + std::string(url));
  return Launch(std::string(url));
}

bool UrlOpener::OpenFile(std::string_view path) {
  std::string p(path);
  struct stat st;
  // stat follows symbolic links, so a link to a regular file is accepted.
  if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Warning("Not opening \"" + p + "\": no such file");
    return false;
  }
  Log::Info("Opening file " + p);
  // A path that looks like an option must not be read as one.
  return Launch(p[0] == '-' ? "./" + p : p);
}

bool UrlOpener::OpenFolder(std::string_view path) {
  std::string p(path);
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Log::Warning("Not opening \"" + p + "\": no such folder");
    return false;
  }
  Log::Info("Opening folder " + p);
  return Launch(p[0] == '-' ? "./" + p : p);
}

void UrlOpener::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

bool UrlOpener::RunXdgOpen(const std::string& target) {
  // Looked up before the fork, because a missing program can still be reported here, and because
  // the child of a threaded process should make only async-signal-safe calls, which a search using
  // strings is not.
  std::string program = FindOnPath("xdg-open");
  if (program.empty()) {
    Log::Warning("Cannot open " + target + ": xdg-open is not installed");
    return false;
  }
  // execv needs the closing null pointer. The entries point into `program` and `target`, which
  // live until this function returns.
  std::vector<char*> argv = {program.data(), const_cast<char*>(target.c_str()), nullptr};
  pid_t child = ::fork();
  if (child < 0) {
    Log::Warning("Cannot open " + target + ": fork failed");
    return false;
  }
  if (child == 0) {
    // The child starts the opener in a grandchild and leaves at once, so the opener is never
    // our child and never a zombie.
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      // The opener gets /dev/null as its standard streams, so it neither reads the app's input nor
      // writes into its output.
      int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  // Reaps the child, which exits right after its own fork, so this wait is short however long the
  // opener runs.
  int status = 0;
  ::waitpid(child, &status, 0);
  // True means that the grandchild was created; its own exit code, such as 127 after a failed
  // execv, does not reach this process.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
