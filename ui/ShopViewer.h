#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "ui/ShopInfo.h"

namespace scooter {

class BtnShowStoreLocation;
class LoadImage;

// One store large: its map and its card.
class ShopViewer : public engine::Component {
  ENGINE_COMPONENT(ShopViewer)
 public:
  engine::Ptr<LoadImage> staticMap;
  engine::Ptr<BtnShowStoreLocation> storeLocationBtn;

  void SelectShop(const ShopInfo& shopInfo);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
