#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {
class Graphic;
}

namespace scooter {

struct Brand;
class UIProductFilter;

// One entry of a category's brand drop-down: chooses or un-chooses its brand.
class BtnAddBrandToFilter : public engine::Component {
  ENGINE_COMPONENT(BtnAddBrandToFilter)
 public:
  std::shared_ptr<Brand> brand;
  bool isActive = false;
  engine::Ptr<UIProductFilter> filter;
  engine::Vector4 normal{1, 1, 1, 1};
  engine::Vector4 active{0.07843138f, 0.7137255f, 0.9411765f, 1};
  engine::Ptr<engine::Graphic> image;

  void OnClick();
  // Back to un-chosen without touching the filter.
  void Reset();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
