/*
 * Wraps POSIX calls and std::filesystem so that failures come back as false, nothing or a count.
 * WriteAllBytes is the careful path: it creates the folder, fills a temporary file, flushes it and
 * renames it over the target. RemoveStaleTemporaries relies on the exact names WriteAllBytes
 * makes, so the two must change together. The path helpers work on the text alone and never touch
 * the disk.
 */
#include "engine/device/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadAllBytes(const std::string& path) {
  return ReadAllBytes(path, std::string::npos);
}

std::optional<std::string> Files::ReadAllBytes(const std::string& path, size_t maxBytes) {
  // A bounded read never waits on a pipe that no one writes.
  const bool bounded = maxBytes != std::string::npos;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (bounded ? O_NONBLOCK : 0));
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    // Checked before each read, so an endless source is given up at most one buffer past the
    // limit. Without a limit, maxBytes is npos and this never holds.
    if (out.size() > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  if (out.size() > maxBytes) return std::nullopt;
  return out;
}

namespace {
// write may take fewer bytes than offered, so the loop goes on from what was done: if 4 of 10
// bytes are taken, the next call offers the 6 from offset 4. An interrupted call is repeated.
bool WriteFd(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

bool Files::WriteAllBytes(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  std::string dir = DirectoryName(path);
  // An empty folder name means the current folder, which needs no creating.
  if (!dir.empty() && !DirectoryExists(dir) && !CreateDirectory(dir)) return false;
  // The process id keeps two processes apart and the atomic counter keeps two calls in one process
  // apart, so no two running writers share a temporary file.
  std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  // The bytes must be on disk before the rename; otherwise a crash could leave the new name on an
  // incomplete file.
  bool ok = WriteFd(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that it runs even when the write failed.
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
  Log::Error("Cannot write " + path + ": " + std::strerror(errno));
  ::unlink(tmp.c_str());
  return false;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
  // Temporary names are path + ".tmp" + writer's process id + "_" + a counter.
  const std::string prefix = FileName(path) + ".tmp";
  std::string dir = DirectoryName(path);
  std::error_code ec;
  int removed = 0;
  for (const auto& entry : fs::directory_iterator(dir.empty() ? "." : dir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    long pid = 0;
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // For "deck.tmp812_0" the rest is "812_0": the number must be positive and end at a "_".
    // Reading *r.ptr at the end of the name meets the string's terminator, which fails the test.
    if (r.ec != std::errc() || r.ptr == rest.data() || *r.ptr != '_' || pid <= 0) continue;
    // Signal 0 only asks whether the process exists. Only ESRCH means it is gone; another error,
    // such as a lack of permission, still means a living writer.
    if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code rm;
    if (entry.is_regular_file(rm) && fs::remove(entry.path(), rm)) ++removed;
  }
  return removed;
}

// Appends in place, without a temporary file, so a failure part way keeps the bytes already added.
bool Files::AppendAllText(const std::string& path, std::string_view text) {
  std::string dir = DirectoryName(path);
  if (!dir.empty() && !DirectoryExists(dir) && !CreateDirectory(dir)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteFd(fd, text);
  return (::close(fd) == 0) && ok;
}

bool Files::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !fs::exists(path, ec);
}

bool Files::CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so the outcome is judged by
  // what is there now.
  return fs::is_directory(path, ec);
}

std::string Files::Combine(std::string_view a, std::string_view b) {
  if (b.empty()) return std::string(a);
  if (a.empty() || b.front() == '/') return std::string(b);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

std::string Files::FileName(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Files::DirectoryName(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  // "/file" gives "/" and not an empty name, which callers take as the current folder.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

}  // namespace engine
