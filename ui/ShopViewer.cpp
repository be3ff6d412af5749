#include "ui/ShopViewer.h"

#include "assets/ImagesManager.h"
#include "assets/LoadImage.h"
#include "engine/reflect/FieldVisitor.h"
#include "ui/BtnShowStoreLocation.h"

namespace scooter {

void ShopViewer::Fields(engine::FieldVisitor& v) {
  v("staticMap", staticMap);
  v("storeLocationBtn", storeLocationBtn);
}

void ShopViewer::SelectShop(const ShopInfo& shopInfo) {
  if (staticMap && !shopInfo.mapImg.empty() && staticMap->url != shopInfo.mapImg) {
    staticMap->url = shopInfo.mapImg;
    if (ImagesManager* manager = ImagesManager::Instance())
      manager->PlaceLoadImageInQueue(staticMap.get());
  }
  if (storeLocationBtn) {
    storeLocationBtn->shopInfo = shopInfo;
    storeLocationBtn->Refresh();
  }
  node()->SetActive(true);
}

}  // namespace scooter
