#pragma once

#include <string>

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
  // A map given as a path ("files/maps/x.jpg") is a picture of the production server.
  static std::string MapAddress(const std::string& mapImg);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
