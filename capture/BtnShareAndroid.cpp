/*
 * Handles a tap on the share button: it records the event, checks that the build is finished, and
 * then starts a task that grabs the main camera after the frame and passes the JPEG to
 * AndroidSharing. The last grab also stays in _texture.
 */
#include "capture/BtnShareAndroid.h"

#include "assembly/ScooterBuilder.h"
#include "capture/AndroidSharing.h"
#include "capture/CameraShot.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/device/Analytics.h"
#include "engine/device/AndroidBridge.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace scooter {

void BtnShareAndroid::Fields(engine::FieldVisitor& v) { v("incompleteMsg", incompleteMsg); }

void BtnShareAndroid::OnClick() {
  engine::Analytics::LogEvent(engine::Analytics::EVENT_SHARE);
  ScooterBuilder* builder = ScooterBuilder::Instance();
  // A missing builder counts as an incomplete build, and the order of the tests keeps the null
  // pointer from being used.
  if (!builder || !builder->CheckIfCurBuildCompleted()) {
    if (incompleteMsg) incompleteMsg->SetActive(true);
    return;
  }
  StartTask(ShareScreenshot());
}

engine::Task BtnShareAndroid::ShareScreenshot() {
  // The picture is taken only once the frame has ended, so no share file has been written yet when
  // OnClick returns.
  co_await engine::EndOfFrame{};
  AndroidSharing::Share(GrabScreenshot());
}

std::vector<std::uint8_t> BtnShareAndroid::GrabScreenshot() {
  // The old picture is dropped first, so a failed grab leaves no texture rather than a stale one.
  _texture.reset();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Error("Share: no main camera");
    return {};
  }
  CameraShot::Options o;
  o.width = engine::Input::screenWidth();
  o.height = engine::Input::screenHeight();
  o.channels = 3;
  o.fullViewport = true;
  engine::PixelBuffer px = CameraShot::Take(*camera, o);
  if (px.empty()) return {};
  _texture = CameraShot::ToTexture(px);
  return engine::ImageCodec::EncodeJPG(px);
}

void BtnShareAndroid::ScanToGallery(const std::string& path) {
  engine::Log::Info(path);
  auto& bridge = engine::AndroidBridge::Instance();
  auto plugin = bridge.NewObject(pluginClassName);
  auto activity = bridge.CurrentActivity();
  // Both results are fetched before this test, so the message can carry either exception or both.
  if (!plugin.ok() || !activity.ok())
    return engine::Log::Error("Gallery scan failed: " + plugin.exception + activity.exception);
  auto r = bridge.Call(plugin.AsObject(), "scanToGallery", {activity.value, path});
  if (!r.ok()) engine::Log::Error("Gallery scan failed: " + r.exception);
}

void BtnShareAndroid::OnBrowseGalleryButtonPress() { engine::Log::Info("Browsing Gallery..."); }

}  // namespace scooter
