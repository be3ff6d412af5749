/*
 * Copies shopInfo into whichever card widgets are set, on each enable and on each call of Refresh,
 * and hands the same shopInfo to the viewer on a tap. A shopInfo changed while the card is enabled
 * shows only after another Refresh.
 */
#include "ui/BtnShowStoreLocation.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Text.h"
#include "ui/BtnCall.h"
#include "ui/BtnOpenUrl.h"
#include "ui/ShopViewer.h"

namespace scooter {

void BtnShowStoreLocation::Fields(engine::FieldVisitor& v) {
  v("storeName", storeName);
  v("storeAddress", storeAddress);
  v("storePhone", storePhone);
  v("openInMaps", openInMaps);
  v("shopViewer", shopViewer);
  v("shopInfo", shopInfo);
}

void BtnShowStoreLocation::Refresh() {
  if (storeName) storeName->SetText(shopInfo.name);
  if (storeAddress) storeAddress->SetText(shopInfo.address);
  if (storePhone) {
    storePhone->SetText("<u>" + shopInfo.phoneText + "</u>");
    // The label shows phoneText while the BtnCall gets phoneCall, so the number may be written one
    // way and called in another.
    if (auto* call = storePhone->node()->GetComponent<BtnCall>()) call->number = shopInfo.phoneCall;
  }
  if (openInMaps) openInMaps->SetURL(shopInfo.address);
}

void BtnShowStoreLocation::OnClick() {
  if (shopViewer) shopViewer->SelectShop(shopInfo);
}

}  // namespace scooter
