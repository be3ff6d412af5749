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

class BoolVariable;

// The save button: saving needs a finished build and a signed-in shopper; otherwise the
// button says which is missing.
class BtnSave : public engine::Component {
  ENGINE_COMPONENT(BtnSave)
 public:
  std::shared_ptr<engine::Sprite> normalSprite;
  std::shared_ptr<engine::Sprite> lockedSprite;
  engine::Ptr<engine::Image> imageToChange;
  engine::Ptr<BoolVariable> loggedIn;
  engine::Ptr<BoolVariable> scooterComplete;
  engine::EventList onUserNotLogged;
  engine::EventList onScooterIncomplete;
  engine::EventList normalBehaviour;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { UpdateImage(); }
  // The shopper may sign in or finish the build while the button is on screen.
  void Update() override { UpdateImage(); }

 private:
  void UpdateImage();
};

}  // namespace scooter
