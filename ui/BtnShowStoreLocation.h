#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "ui/ShopInfo.h"

namespace engine {
class Text;
}

namespace scooter {

class BtnOpenUrl;
class ShopViewer;

// A store card: name, address, the number to call and the way there; a tap opens the store
// in the viewer when there is one.
class BtnShowStoreLocation : public engine::Component {
  ENGINE_COMPONENT(BtnShowStoreLocation)
 public:
  engine::Ptr<engine::Text> storeName;
  engine::Ptr<engine::Text> storeAddress;
  engine::Ptr<engine::Text> storePhone;  // may carry a BtnCall
  engine::Ptr<BtnOpenUrl> openInMaps;
  engine::Ptr<ShopViewer> shopViewer;
  ShopInfo shopInfo;

  // Writes the store into the card's labels and links.
  void Refresh();
  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace scooter
