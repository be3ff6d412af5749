/*
 * Ties component classes to the engine's registries so that they can be created and called by
 * name. Register() runs straight through without branches: a class goes into the type registry
 * first, and its callable methods follow in the method registry as pairs of a string and a member
 * pointer. Classes with no such pair, such as ShopViewer, can be created by name but offer no
 * method here.
 */
#include "ui/OfferTypes.h"

#include "engine/events/EnumNames.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BtnCall.h"
#include "ui/BtnOpenUrl.h"
#include "ui/BtnShowStoreLocation.h"
#include "ui/BtnWSButton.h"
#include "ui/BtnWSButton2.h"
#include "ui/FAQItem.h"
#include "ui/FAQPanel.h"
#include "ui/PushNotificationsController.h"
#include "ui/ShopViewer.h"
#include "ui/SpecialOffersCustom.h"
#include "ui/SpecialOffersRoot.h"

namespace scooter {

void OfferTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<SpecialOffersRoot>();
  // The string and the member pointer are independent, so renaming the C++ method leaves the
  // published name unchanged until the string is edited too.
  MethodRegistry::Add<SpecialOffersRoot>("ShowPromoFromNotification",
                                         &SpecialOffersRoot::ShowPromoFromNotification);
  MethodRegistry::Add<SpecialOffersRoot>("GetPromoInfoFromServer",
                                         &SpecialOffersRoot::GetPromoInfoFromServer);
  TypeRegistry::RegisterComponent<SpecialOffersCustom>();
  MethodRegistry::Add<SpecialOffersCustom>("CopyCode", &SpecialOffersCustom::CopyCode);
  TypeRegistry::RegisterComponent<PushNotificationsController>();
  TypeRegistry::RegisterComponent<FAQPanel>();
  TypeRegistry::RegisterComponent<FAQItem>();
  MethodRegistry::Add<FAQPanel>("RebuildLayout", &FAQPanel::RebuildLayout);
  // The pairs are typed by hand, so a change to URL_TYPE's values needs the same change here; the
  // text "MAPS" stands for 1.
  engine::EnumNames::Register<BtnOpenUrl::URL_TYPE>({{"URL", 0}, {"MAPS", 1}});
  TypeRegistry::RegisterComponent<BtnOpenUrl>();
  MethodRegistry::Add<BtnOpenUrl>("OnClick", &BtnOpenUrl::OnClick);
  TypeRegistry::RegisterComponent<BtnCall>();
  MethodRegistry::Add<BtnCall>("OnClick", &BtnCall::OnClick);
  TypeRegistry::RegisterComponent<BtnShowStoreLocation>();
  MethodRegistry::Add<BtnShowStoreLocation>("OnClick", &BtnShowStoreLocation::OnClick);
  TypeRegistry::RegisterComponent<ShopViewer>();
  TypeRegistry::RegisterComponent<BtnWSButton>();
  MethodRegistry::Add<BtnWSButton>("OnClick", &BtnWSButton::OnClick);
  TypeRegistry::RegisterComponent<BtnWSButton2>();
  MethodRegistry::Add<BtnWSButton2>("OnClick", &BtnWSButton2::OnClick);
}

}  // namespace scooter
