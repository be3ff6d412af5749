/*
 * Moves the text of one record between memory and a file in the persistent-data folder, converting
 * UTF-8 to UTF-16 little-endian on the way out and back on the way in. The header's templates call
 * WriteText after serialising and ReadText before parsing, so this code does not look at the JSON
 * itself. A failed write gives false and a failed read nullopt, with a line in the log unless the
 * file is simply not there.
 */
#include "catalogue/SaveLoad.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/text/TextEncoding.h"

namespace scooter {

std::string SaveLoad::PathOf(const std::string& fileName) {
  std::string path = engine::Application::persistentDataPath();
  if (path.empty() || path.back() != '/') path += '/';
  return path + fileName;
}

bool SaveLoad::WriteText(const std::string& utf8Json, const std::string& fileName) {
  std::string path = PathOf(fileName);
  std::string folder = engine::Files::DirectoryName(path);
  if (!folder.empty() && !engine::Files::DirectoryExists(folder) &&
      !engine::Files::CreateDirectory(folder)) {
    engine::Log::Error("Cannot create the folder " + folder + " for " + fileName);
    return false;
  }
  if (!engine::Files::WriteAllBytes(path, engine::TextEncoding::Utf8ToUtf16LE(utf8Json))) {
    engine::Log::Error("Cannot save " + fileName);
    return false;
  }
  return true;
}

std::optional<std::string> SaveLoad::ReadText(const std::string& fileName) {
  std::string path = PathOf(fileName);
  if (!engine::Files::Exists(path)) {
    // Exists is false for a folder too, so this second look tells a folder from a file that is not
    // there; the result is the same and only the log differs.
    if (engine::Files::DirectoryExists(path))
      engine::Log::Warning(fileName + " is a folder, not a file; it counts as missing");
    return std::nullopt;
  }
  auto bytes = engine::Files::ReadAllBytes(path, kMaxFileBytes);
  if (!bytes) {
    Unreadable(fileName);
    return std::nullopt;
  }
  auto text = engine::TextEncoding::Utf16LEToUtf8(*bytes);
  // Bytes can be read in full and still not be valid UTF-16; the empty optional is then passed on
  // as the result.
  if (!text) Unreadable(fileName);
  return text;
}

void SaveLoad::Unreadable(const std::string& fileName) {
  engine::Log::Info(fileName + " cannot be read; it counts as missing");
}

void SaveLoad::RemoveStaleTemporaryFiles() {
  for (const std::string* name : {&AutosaveFilename, &DataFilename, &SettingsFilename}) {
    int removed = engine::Files::RemoveStaleTemporaries(PathOf(*name));
    if (removed > 0)
      engine::Log::Info("Removed " + std::to_string(removed) + " unfinished write(s) of " + *name);
  }
}

void SaveLoad::DeleteFile(const std::string& fileName) {
  std::string path = PathOf(fileName);
  if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

}  // namespace scooter
