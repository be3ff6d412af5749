#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RawImage.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/Text.h"

namespace engine {
class Texture;
}

namespace scooter {

// Captures of the build: timestamped JPEG files in the persistent-data folder, a preview of
// the last one, and opening or sharing it.
class CaptureController : public engine::Component {
  ENGINE_COMPONENT(CaptureController)
 public:
  static constexpr const char* VIDEO_EXTENSION = "mp4";
  static constexpr const char* IMAGE_EXTENSION = "jpg";
  static constexpr int JPEG_QUALITY = 90;

  engine::Ptr<engine::Text> videoTimerText;
  engine::Ptr<engine::Image> captureButton;
  std::shared_ptr<engine::Sprite> activeRecording;
  std::shared_ptr<engine::Sprite> inactiveRecording;
  engine::Ptr<engine::RawImage> previewImage;
  std::shared_ptr<engine::Texture> emptyGalleryImage;
  std::string lastCapture;

  std::vector<std::uint8_t> GetScreenshot();
  std::string SaveScreenshot(const std::vector<std::uint8_t>& screenshotBytes);
  void SetCapturePreviews(std::shared_ptr<engine::Texture> targetTexture);
  void ChangeRecordingUI(bool isRecordingActive);
  void OpenLastCapture(bool share);
  // Takes a capture, saves it and shows it as the preview (the capture button).
  void Capture();

  // "yyyyMMddHHmmssffff" of a local time given as seconds since the epoch.
  static std::string FileStamp(double secondsSinceEpoch);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
