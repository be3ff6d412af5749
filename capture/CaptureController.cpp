/*
 * Takes screenshots of the main camera, stores them under time-based names and keeps the preview,
 * the recording controls and the last capture's path up to date. Capture runs the chain of grab,
 * save, decode and preview, and stops at the first of the grab or save that yields nothing.
 * OpenLastCapture later hands the path in lastCapture to the AndroidImageOpener on the same
 * component's node.
 */
#include "capture/CaptureController.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "capture/AndroidImageOpener.h"
#include "capture/CameraShot.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace scooter {

using engine::Files;

void CaptureController::Fields(engine::FieldVisitor& v) {
  v("videoTimerText", videoTimerText);
  v("captureButton", captureButton);
  v("activeRecording", activeRecording);
  v("inactiveRecording", inactiveRecording);
  v("previewImage", previewImage);
  v("emptyGalleryImage", emptyGalleryImage);
}

std::vector<std::uint8_t> CaptureController::GetScreenshot() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  CameraShot::Options o;
  o.width = engine::Input::screenWidth();
  o.height = engine::Input::screenHeight();
  o.depthBits = 0;
  o.channels = 3;
  engine::PixelBuffer px = CameraShot::Take(*camera, o);
  if (px.empty()) return {};
  return engine::ImageCodec::EncodeJPG(px, JPEG_QUALITY);
}

std::string CaptureController::FileStamp(double secondsSinceEpoch) {
  // Splits the time into whole seconds for the calendar part and a fraction for the last four
  // digits: 1777630210.0123 gives .0123 and so "0123".
  double whole = std::floor(secondsSinceEpoch);
  std::time_t t = static_cast<std::time_t>(whole);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
  // The fraction is cut, not rounded, so .99999 gives 9999 and never carries into the seconds. The
  // cap below keeps the field at four digits.
  int tenThousandths = static_cast<int>((secondsSinceEpoch - whole) * 10000.0);
  if (tenThousandths > 9999) tenThousandths = 9999;
  char frac[16];
  std::snprintf(frac, sizeof frac, "%04d", tenThousandths);
  return std::string(stamp) + frac;
}

std::string CaptureController::SaveScreenshot(const std::vector<std::uint8_t>& screenshotBytes) {
  double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string path = Files::Combine(engine::Application::persistentDataPath(),
                                    FileStamp(now) + "." + IMAGE_EXTENSION);
  // On failure lastCapture keeps its earlier path, and the empty return value tells Capture to
  // leave the preview alone.
  if (!Files::WriteAllBytes(path,
                            std::string_view(reinterpret_cast<const char*>(screenshotBytes.data()),
                                             screenshotBytes.size()))) {
    engine::Log::Error("Cannot write the capture " + path);
    return "";
  }
  lastCapture = path;
  engine::Log::Info("Capture saved to " + path);
  return path;
}

void CaptureController::SetCapturePreviews(std::shared_ptr<engine::Texture> targetTexture) {
  if (!previewImage) return;
  // A null texture means there is no picture to show, so the empty-gallery image takes its place.
  previewImage->texture = targetTexture ? targetTexture : emptyGalleryImage;
  previewImage->color = engine::Vector4(1, 1, 1, 1);
}

void CaptureController::ChangeRecordingUI(bool isRecordingActive) {
  if (captureButton) {
    // The sprites cross over: while recording, the button wears inactiveRecording in black,
    // otherwise activeRecording in red.
    captureButton->sprite = isRecordingActive ? inactiveRecording : activeRecording;
    captureButton->color =
        isRecordingActive ? engine::Vector4(0, 0, 0, 1) : engine::Vector4(1, 0, 0, 1);
  }
  if (videoTimerText) videoTimerText->node()->SetActive(isRecordingActive);
}

void CaptureController::OpenLastCapture(bool share) {
  const char* flag = share ? "True" : "False";
  engine::Log::Info(std::string("OpenLastCapture():") + flag);
  engine::Log::Info(lastCapture);
  if (lastCapture.empty()) {
    // Nothing captured yet: there is nothing to open.
    engine::Log::Error(std::string("Error opening media file ") + flag);
    return;
  }
  // Compares the last three characters, case-sensitively and without the dot: "clip.mp4" is a
  // video, "clip.jpg" an image. The size test keeps the subtraction from wrapping on shorter
  // paths.
  bool isVideo = lastCapture.size() >= 3 &&
                 lastCapture.compare(lastCapture.size() - 3, 3, VIDEO_EXTENSION) == 0;
  auto* opener = GetComponent<AndroidImageOpener>();
  if (!opener || !opener->OpenMedia(lastCapture, "", isVideo, share))
    engine::Log::Error(std::string("Error opening media file ") + flag);
}

void CaptureController::Capture() {
  std::vector<std::uint8_t> jpeg = GetScreenshot();
  if (jpeg.empty()) return;
  if (SaveScreenshot(jpeg).empty()) return;
  // The preview is decoded from the JPEG bytes just saved, so it shows the stored picture,
  // compression included. A failed decode falls back to the empty-gallery image.
  auto px = engine::ImageCodec::Decode(jpeg);
  SetCapturePreviews(px ? CameraShot::ToTexture(*px) : nullptr);
}

}  // namespace scooter
