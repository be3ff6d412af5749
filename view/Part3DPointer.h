#pragma once

#include <memory>

#include "catalogue/CategoryEnum.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/render/Bounds.h"
#include "engine/widgets/Text.h"

namespace scooter {

struct Product;

// A weight caption floating at one part of the build. The caption is a widget of the
// overlay: each frame it stands where its point in the 3D scene is seen, so its text always
// faces the camera.
class Part3DPointer : public engine::Component {
  ENGINE_COMPONENT(Part3DPointer)
 public:
  engine::Ptr<engine::Text> captionText;
  CategoryEnum partCategory = CategoryEnum::DECK;
  bool centerByBounds = false;
  engine::Ptr<engine::Node> tr;
  engine::Bounds bo;

  // "1.5 kg (3.31 lbs)".
  static std::string Caption(float weight);
  void SetTarget(const Product& p, engine::Node* t);
  // The point in the scene the caption stands at.
  const engine::Vector3& worldPoint() const { return worldPoint_; }
  // Moves the pointer to where its point is seen now (each frame).
  void UpdateScreenPosition();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void LateUpdate() override { UpdateScreenPosition(); }

 private:
  engine::Vector3 worldPoint_{0, 0, 0};
};

}  // namespace scooter
