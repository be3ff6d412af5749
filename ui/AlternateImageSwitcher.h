#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace scooter {

class BoolVariable;

// Shows one of two pictures by a shared flag (a lock for a signed-out shopper, say), and
// runs one of two actions by the same flag.
class AlternateImageSwitcher : public engine::Component {
  ENGINE_COMPONENT(AlternateImageSwitcher)
 public:
  bool customSize = false;
  std::shared_ptr<engine::Sprite> normalSprite;
  engine::Vector2 nSize{0, 0};
  std::shared_ptr<engine::Sprite> lockedSprite;
  engine::Vector2 lSize{0, 0};
  engine::Ptr<engine::Image> imageToChange;
  engine::Ptr<BoolVariable> boolVariable;
  engine::EventList normalEvent;
  engine::EventList alternateEvent;

  void SetImage();
  void InvokeEvent();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { SetImage(); }
};

}  // namespace scooter
