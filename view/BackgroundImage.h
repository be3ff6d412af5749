#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"
#include "engine/render/Color.h"
#include "engine/widgets/Image.h"

namespace scooter {

// The picture or plain colour behind the build: a full-screen image on a canvas drawn
// under the 3D view.
class BackgroundImage : public engine::Component {
  ENGINE_COMPONENT(BackgroundImage)
 public:
  engine::Ptr<engine::Image> image;

  void ChangeBackground(const std::string& url);
  engine::Task ChangeImage(std::string url);
  void RemoveImage(const engine::Color& color);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // While a picture shows, the main camera keeps it by clearing only its depth.
  static void SetCameraKeepsBackground(bool keep);
};

}  // namespace scooter
