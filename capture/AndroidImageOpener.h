#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace scooter {

// Opens, shares, scans and makes thumbnails of captures through the image-opener plug-in.
class AndroidImageOpener : public engine::Component {
  ENGINE_COMPONENT(AndroidImageOpener)
 public:
  static constexpr const char* kPluginClass = "com.tessaro.marlow.openimgplugin.Bridge";

  // False when the plug-in call failed (its exception logged).
  bool OpenMedia(const std::string& path, const std::string& appMediaBucketName, bool isVideo,
                 bool share);
  std::optional<std::vector<std::uint8_t>> GetThumbnail(const std::string& path, bool isVideo);
  void ScanToGallery(const std::string& path);
};

}  // namespace scooter
