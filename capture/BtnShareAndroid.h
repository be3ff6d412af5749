#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace engine {
class Texture;
}  // namespace engine

namespace scooter {

// The share button: a picture of the finished build, offered to other apps.
class BtnShareAndroid : public engine::Component {
  ENGINE_COMPONENT(BtnShareAndroid)
 public:
  engine::Ptr<engine::Node> incompleteMsg;
  static constexpr const char* pluginClassName = "com.tessaro.tessaroplugins.SharePlugin";
  static constexpr const char* WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* STORAGE = "android.permission.STORAGE";

  void OnClick();
  void OnGrantButtonPress() { OnClick(); }
  engine::Task ShareScreenshot();
  // JPEG bytes of a fresh picture of the main camera at the screen's size.
  std::vector<std::uint8_t> GrabScreenshot();
  bool CheckPermissions() const { return true; }
  void ScanToGallery(const std::string& path);
  void OnBrowseGalleryButtonPress();
  // The picture of the last grab (absent before the first).
  const std::shared_ptr<engine::Texture>& lastTexture() const { return _texture; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  std::shared_ptr<engine::Texture> _texture;
};

}  // namespace scooter
