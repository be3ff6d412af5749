/*
 * Answers requests for files below one root folder. Get checks the path as text, resolves links
 * and checks again, then takes the entity tag from the cache or hashes the file's content to make
 * it. The tag is compared with the request's If-None-Match to choose between 304 and 200 with the
 * bytes. The cache, shared by concurrent calls under a mutex, holds tags only and trusts one while
 * the file's size and modification time stay the same.
 */
#include "server/StoreFiles.h"

#include <sys/stat.h>
#include <xxhash.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Strings.h"
#include "engine/device/Files.h"

namespace scooter::server {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Every segment must be an ordinary name: no empty, "." or ".." segment, nothing hidden, no
// back slash or control character.
bool SafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  size_t start = 0;
  // `<=` lets a trailing slash be seen: for "a/" the last round starts at 2, the path's size, and
  // finds an empty segment.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view seg = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg.empty() || seg.front() == '.') return false;
    for (char c : seg)
      if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string Hex(uint64_t v) {
  // 16 digits and the closing zero; the padding keeps each half of a tag at a fixed width.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

StoreFiles::StoreFiles(std::string root) {
  std::error_code ec;
  auto canonical = std::filesystem::canonical(root, ec);
  // Get compares resolved paths with this prefix, so links in the root must be resolved too. A
  // folder that can't be resolved keeps its given name.
  root_ = ec ? root : canonical.string();
}

std::string StoreFiles::ContentType(std::string_view path) {
  std::string p = engine::Strings::AsciiLower(path);
  if (EndsWith(p, ".jpg") || EndsWith(p, ".jpeg")) return "image/jpeg";
  if (EndsWith(p, ".png")) return "image/png";
  if (EndsWith(p, ".manifest") || EndsWith(p, ".txt")) return "text/plain; charset=utf-8";
  if (EndsWith(p, ".json")) return "application/json";
  if (EndsWith(p, ".html")) return "text/html; charset=utf-8";
  return "application/octet-stream";  // asset bundles carry no extension
}

// Goes through the comma-separated list: for `W/"a", "b"` it compares "a", then "b", quotes
// included.
bool StoreFiles::Matches(std::string_view header, std::string_view etag) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t comma = header.find(',', pos);
    std::string_view tag =
        header.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    if (tag == "*") return true;
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);  // weak comparison
    if (tag == etag) return true;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return false;
}

StoreFiles::Result StoreFiles::Get(std::string_view relativePath,
                                   std::string_view ifNoneMatch) const {
  Result result;
  if (!SafeRelativePath(relativePath)) return result;
  std::string path = root_ + "/" + std::string(relativePath);

  // A link inside the store may point anywhere: serve only what really lies inside.
  std::error_code ec;
  auto real = std::filesystem::canonical(path, ec);
  if (ec) return result;
  std::string realText = real.string();
  // The slash matters: with root /srv/store, /srv/store2/x must not pass.
  if (realText.compare(0, root_.size() + 1, root_ + "/") != 0) return result;

  struct stat st {};
  if (::stat(realText.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return result;
  // Nanoseconds, so that two writes within one second can still differ: 2 s and 5 ns give
  // 2000000005.
  int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;

  Cached entry;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = cache_.find(realText);
    if (it != cache_.end() && it->second.size == st.st_size && it->second.mtime == mtime)
      entry = it->second;
  }
  std::shared_ptr<const std::string> bytes;
  // No tag means not cached or changed since. The file is read and hashed outside the lock, so
  // other requests don't wait; two threads may both do it.
  if (entry.etag.empty()) {
    auto read = engine::Files::ReadAllBytes(realText);
    if (!read) return result;
    XXH128_hash_t h = XXH3_128bits(read->data(), read->size());
    entry.size = st.st_size;
    entry.mtime = mtime;
    entry.etag = "\"" + Hex(h.high64) + Hex(h.low64) + "\"";
    bytes = std::make_shared<const std::string>(std::move(*read));
    std::lock_guard<std::mutex> lock(mutex_);
    cache_[realText] = entry;
  }

  result.etag = entry.etag;
  result.contentType = ContentType(relativePath);
  if (!ifNoneMatch.empty() && Matches(ifNoneMatch, entry.etag)) {
    result.status = 304;
    return result;
  }
  // The tag came from the cache, so nothing has been read yet.
  if (!bytes) {
    auto read = engine::Files::ReadAllBytes(realText);
    // A new Result, as `result` already carries a tag and type that a 404 must not have.
    if (!read) return Result{};
    bytes = std::make_shared<const std::string>(std::move(*read));
  }
  result.status = 200;
  result.body = std::move(bytes);
  return result;
}

}  // namespace scooter::server
