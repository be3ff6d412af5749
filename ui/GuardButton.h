#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace scooter {

// A button that stands before something the shopper may not use yet: its picture is the
// normal one when the way is open and the locked one otherwise, kept up to date while it is
// on screen (the shopper may sign in or finish the build meanwhile).
class GuardButton : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> normalSprite;
  std::shared_ptr<engine::Sprite> lockedSprite;
  engine::Ptr<engine::Image> imageToChange;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  virtual bool IsOpen() const = 0;
  void Start() override { UpdateImage(); }
  void Update() override { UpdateImage(); }

 private:
  void UpdateImage();
};

}  // namespace scooter
