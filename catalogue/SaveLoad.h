#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/reflect/RecordJson.h"

namespace scooter {

// The three small local files: each one record as JSON text, stored as UTF-16 little-endian
// without a byte-order mark, directly in the persistent-data folder.
class SaveLoad {
 public:
  static inline const std::string AutosaveFilename = "newautosave";
  static inline const std::string DataFilename = "newautosavebackup";
  static inline const std::string SettingsFilename = "newusersettings";

  // The persistent-data folder, "/", and the file name.
  static std::string PathOf(const std::string& fileName);

  // Writes the file whole (temporary file, then rename): a failed write leaves the previous
  // file as it was. False (and an error in the log) when it could not be written.
  template <class T>
  static bool SaveToFile(const T& data, const std::string& fileName) {
    return WriteText(engine::RecordJson::Write(data), fileName);
  }

  // False when the file is missing or is not a record; otherwise the holder gets a new
  // record read from the file.
  template <class T>
  static bool LoadFromFile(std::shared_ptr<T>& dataHolder, const std::string& fileName) {
    auto fresh = std::make_shared<T>();
    if (!ReadInto(*fresh, fileName)) return false;
    dataHolder = std::move(fresh);
    return true;
  }
  template <class T>
  static bool LoadFromFile(T& dataHolder, const std::string& fileName) {
    T fresh;
    if (!ReadInto(fresh, fileName)) return false;
    dataHolder = std::move(fresh);
    return true;
  }

  // Deletes the file when it exists.
  static void DeleteFile(const std::string& fileName);

  // Removes what interrupted writes of the three files left behind; run at start.
  static void RemoveStaleTemporaryFiles();

  // A record file longer than this is not one of ours: it counts as unreadable.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

 private:
  template <class T>
  static bool ReadInto(T& record, const std::string& fileName) {
    auto text = ReadText(fileName);
    if (!text) return false;
    if (engine::RecordJson::Read(*text, record)) return true;
    Unreadable(fileName);
    return false;
  }
  static bool WriteText(const std::string& utf8Json, const std::string& fileName);
  static std::optional<std::string> ReadText(const std::string& fileName);
  static void Unreadable(const std::string& fileName);
};

}  // namespace scooter
