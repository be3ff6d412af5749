/*
 * Selecting a store resolves its map address, queues the picture for loading if it is a different
 * one, hands the store to the location button and then shows the node.
 */
#include "ui/ShopViewer.h"

#include "assets/ImagesManager.h"
#include "assets/LoadImage.h"
#include "engine/device/Settings.h"
#include "engine/reflect/FieldVisitor.h"
#include "ui/BtnShowStoreLocation.h"

namespace scooter {

void ShopViewer::Fields(engine::FieldVisitor& v) {
  v("staticMap", staticMap);
  v("storeLocationBtn", storeLocationBtn);
}

std::string ShopViewer::MapAddress(const std::string& mapImg) {
  // An empty value stays empty, so SelectShop can recognise a store without a map, and a full
  // address passes through unchanged.
  if (mapImg.empty() || mapImg.find("://") != std::string::npos) return mapImg;
  return engine::Settings::Get(engine::Settings::kProductionServer) + "/" + mapImg;
}

void ShopViewer::SelectShop(const ShopInfo& shopInfo) {
  const std::string map = MapAddress(shopInfo.mapImg);
  // Choosing the same store twice does not queue its picture again.
  if (staticMap && !map.empty() && staticMap->url != map) {
    staticMap->url = map;
    if (ImagesManager* manager = ImagesManager::Instance())
      manager->PlaceLoadImageInQueue(staticMap.get());
  }
  if (storeLocationBtn) {
    // The data must be set before Refresh, which takes no argument.
    storeLocationBtn->shopInfo = shopInfo;
    storeLocationBtn->Refresh();
  }
  node()->SetActive(true);
}

}  // namespace scooter
