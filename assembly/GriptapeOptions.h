#pragma once

#include <memory>
#include <vector>

#include "catalogue/ProductOptionValue.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace scooter {

// On a griptape template with colour variants: one picture per variant, parallel lists.
class GriptapeOptions : public engine::Component {
  ENGINE_COMPONENT(GriptapeOptions)
 public:
  std::vector<std::shared_ptr<engine::Texture>> griptapeTextures;
  std::vector<std::shared_ptr<ProductOptionValue>> options;

  // The texture of the variant with optionValue's SKU; none (logged) without a match.
  std::shared_ptr<engine::Texture> GetTexture(const ProductOptionValue& optionValue) const;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
