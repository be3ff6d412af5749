#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class Text;
}

namespace scooter {

// A category panel's brand and colour filters: which cards show, and the captions of the
// two drop-downs.
class UIProductFilter : public engine::Component {
  ENGINE_COMPONENT(UIProductFilter)
 public:
  static inline const std::string ALL_BRANDS = "All brands";
  static inline const std::string ALL_COLORS = "All colours";
  static inline const std::string MULTIPLE_SELECTED = "Multiple Selected";

  engine::Ptr<engine::Text> brandsCaption;
  engine::Ptr<engine::Text> colorCaption;
  engine::Ptr<engine::Node> productList;  // "Scroll View/Viewport/Content"
  std::vector<int> brandIds;              // in the order chosen; empty means all
  std::vector<std::string> colors;        // in the order chosen; empty means all

  void AddBrandToFilter(int brandId, bool remove);
  void AddColorToFilter(const std::string& color, bool remove);
  void ClearBrandFilter();
  void ClearColorFilter();
  void FilterProducts();
  void UpdateCaptions();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
