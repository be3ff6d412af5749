#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace scooter {

// The button that opens the saved builds: for a signed-in shopper it opens its tab, for
// anybody else it runs `altEvent` (the offer to sign in).
class BtnLoad : public engine::Component {
  ENGINE_COMPONENT(BtnLoad)
 public:
  std::shared_ptr<engine::Sprite> normalSprite;
  std::shared_ptr<engine::Sprite> lockedSprite;
  engine::Ptr<engine::Image> imageToChange;
  engine::EventList altEvent;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { UpdateImage(); }
  void Update() override { UpdateImage(); }

 private:
  void UpdateImage();
};

}  // namespace scooter
