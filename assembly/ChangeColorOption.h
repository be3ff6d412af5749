#pragma once

#include <memory>
#include <vector>

#include "assembly/MultiMaterial.h"
#include "catalogue/ProductOptionValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/MeshRenderer.h"

namespace scooter {

// On a part model: for each colour variant (matched by SKU) the materials that go into the
// listed mesh slots.
class ChangeColorOption : public engine::Component {
  ENGINE_COMPONENT(ChangeColorOption)
 public:
  std::vector<engine::Ptr<engine::MeshRenderer>> meshRenderers;
  std::vector<int> materialIndexes;           // per mesh, the slot that is replaced
  std::vector<MultiMaterial> multiMaterials;  // per variant, parallel to options
  std::vector<std::shared_ptr<ProductOptionValue>> options;

  // The variant whose SKU equals optionValue.sku; an unknown SKU is logged.
  void Change(const ProductOptionValue& optionValue);
  // Variant number matIndex.
  void Change(int matIndex);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
