#pragma once

#include <memory>
#include <vector>

#include "catalogue/Product.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class Text;
}

namespace scooter {

// One product card of the part picker, or a category's reset card (`resetProduct`, holding an
// empty product with id 0). The child "Img_Active" is the highlight.
class BtnChangeProduct : public engine::Component {
  ENGINE_COMPONENT(BtnChangeProduct)
 public:
  static inline std::vector<BtnChangeProduct*> allButtons;  // started and not destroyed

  std::shared_ptr<Product> product = std::make_shared<Product>();
  bool isActive = false;    // highlighted: the product is in the build
  bool isDisabled = false;  // kept for the layout
  bool resetProduct = false;
  int catId = 0;
  engine::Ptr<engine::Text> nameTMP;
  engine::Ptr<engine::Text> priceTMP;     // optional
  engine::Ptr<engine::Text> disabledTMP;  // optional

  // Shows or hides the highlight.
  void SetActive(bool active);
  // Back to the normal look: the price shown (not on a reset card), the reason hidden.
  void ResetButton();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace scooter
