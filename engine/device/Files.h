#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Files and folders. Writes go to a temporary file in the same folder that is renamed into
// place, so a failed or interrupted write leaves the previous file intact.
class Files {
 public:
  static bool Exists(const std::string& path);  // a regular file
  static bool DirectoryExists(const std::string& path);
  static std::optional<std::string> ReadAllBytes(const std::string& path);
  // The same, refusing (nothing) a file longer than `maxBytes`: for files named by outside
  // content, which may name anything (a device that never ends, a huge file).
  static std::optional<std::string> ReadAllBytes(const std::string& path, size_t maxBytes);
  static bool WriteAllBytes(const std::string& path, std::string_view bytes);  // atomic
  static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteAllBytes(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Removes the temporary files that writes of `path` left behind when their process was
  // killed (those of processes still running are theirs); gives how many were removed.
  static int RemoveStaleTemporaries(const std::string& path);
  static bool AppendAllText(const std::string& path, std::string_view text);
  static bool Delete(const std::string& path);           // true when nothing is left there
  static bool CreateDirectory(const std::string& path);  // with parents

  // Joins two parts with one "/" between them; a rooted second part replaces the first.
  static std::string Combine(std::string_view a, std::string_view b);
  static std::string Combine(std::string_view a, std::string_view b, std::string_view c) {
    return Combine(Combine(a, b), c);
  }
  static std::string FileName(std::string_view path);       // after the last "/"
  static std::string DirectoryName(std::string_view path);  // before the last "/"
};

}  // namespace engine
