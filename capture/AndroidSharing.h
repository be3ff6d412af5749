#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scooter {

// Offers a picture to other apps through the system's share sheet, from the temporary
// share file "tmpFile.jpg" in the persistent-data folder (every share overwrites it).
class AndroidSharing {
 public:
  static constexpr const char* tempShareFilename = "tmpFile.jpg";
  static constexpr const char* title = "Shared image";

  static std::string TempSharePath();
  static void Share(const std::vector<std::uint8_t>& imageData);
  static void Share(const std::string& fileToCopy);
  static void DoAllTheRoutine();
};

}  // namespace scooter
