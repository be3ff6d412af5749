#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace scooter {

class UIProductFilter;

// One entry of a category's colour drop-down: chooses or un-chooses its colour.
class BtnAddColorToFilter : public engine::Component {
  ENGINE_COMPONENT(BtnAddColorToFilter)
 public:
  std::string color;
  engine::Ptr<engine::Text> text;
  bool isActive = false;
  engine::Ptr<UIProductFilter> filter;
  engine::Vector4 normal{1, 1, 1, 1};
  engine::Vector4 active{0.07843138f, 0.7137255f, 0.9411765f, 1};
  engine::Ptr<engine::Graphic> image;

  void SetData(const std::string& c);
  void OnClick();
  // Back to un-chosen without touching the filter.
  void Reset();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
