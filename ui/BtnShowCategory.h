#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace scooter {

struct Category;

// A category tab of the part picker: opens its category's panel and refreshes the panel's
// compatibility marks when they are stale.
class BtnShowCategory : public engine::Component {
  ENGINE_COMPONENT(BtnShowCategory)
 public:
  // The accent of the open tab.
  static inline const engine::Vector4 aColor{0.07843138f, 0.7137255f, 0.9411765f, 1};

  std::shared_ptr<Category> category;
  engine::Ptr<engine::Node> catPanel;
  bool isActive = false;
  engine::Ptr<engine::Text> categoryName;
  engine::Ptr<engine::Image> categoryImage;
  engine::Ptr<engine::Node> activeTriangle;
  // The tab's look, open and closed; the layout may give its own.
  engine::Vector4 activeImageColor = aColor;
  engine::Vector4 activeNameColor{0, 0, 0, 1};
  engine::Vector4 inactiveImageColor{0, 0, 0, 1};
  engine::Vector4 inactiveNameColor{1, 1, 1, 1};

  void Onclick();
  void SetActive(bool active);
  void SetName(const std::string& t);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
