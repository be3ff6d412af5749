/*
 * Publishes the components behind choosing parts and filtering them, using the same two registries
 * throughout. Register() enters a class in the type registry and then adds the methods that may be
 * called on it by name, the class being the template argument and the name a plain string. The
 * first run of entries covers cards, tabs, colour states and the carousel; the second covers the
 * brand and colour filters and their dropdown panel. The function keeps no state of its own, so
 * its whole effect lies in the registries.
 */
#include "ui/PickerTypes.h"

#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/ActiveTab.h"
#include "ui/AlternateImageSwitcher.h"
#include "ui/BtnAddBrandToFilter.h"
#include "ui/BtnAddColorToFilter.h"
#include "ui/BtnAddProductFromCategory.h"
#include "ui/BtnChangeProduct.h"
#include "ui/BtnChangeProductColor.h"
#include "ui/BtnChangeProductOption.h"
#include "ui/BtnClearBrandFilter.h"
#include "ui/BtnClearColorFilter.h"
#include "ui/BtnShowCategory.h"
#include "ui/BtnShowItem.h"
#include "ui/BtnShowOptions.h"
#include "ui/CarouselSlider.h"
#include "ui/FilterDropdownPanelAnimation.h"
#include "ui/ToggleAutoHide.h"
#include "ui/UIColorState.h"
#include "ui/UIProductFilter.h"
#include "ui/UISwitchTextColor.h"

namespace scooter {

void PickerTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<BtnChangeProduct>();
  MethodRegistry::Add<BtnChangeProduct>("OnClick", &BtnChangeProduct::OnClick);
  TypeRegistry::RegisterComponent<BtnShowCategory>();
  // The string copies the member's spelling with a lower-case c. It is a different string from the
  // "OnClick" used by most buttons here, so whatever refers to this method by name has to use this
  // spelling.
  MethodRegistry::Add<BtnShowCategory>("Onclick", &BtnShowCategory::Onclick);
  TypeRegistry::RegisterComponent<BtnChangeProductColor>();
  MethodRegistry::Add<BtnChangeProductColor>("OnClick", &BtnChangeProductColor::OnClick);
  TypeRegistry::RegisterComponent<BtnChangeProductOption>();
  MethodRegistry::Add<BtnChangeProductOption>("OnClick", &BtnChangeProductOption::OnClick);
  // Registered as a type alone: no method of this class is offered by name here.
  TypeRegistry::RegisterComponent<BtnShowOptions>();
  TypeRegistry::RegisterComponent<BtnAddProductFromCategory>();
  MethodRegistry::Add<BtnAddProductFromCategory>("OnClick", &BtnAddProductFromCategory::OnClick);
  TypeRegistry::RegisterComponent<ActiveTab>();
  // Spelled with a lower-case c as well, matching the member.
  MethodRegistry::Add<ActiveTab>("Onclick", &ActiveTab::Onclick);
  MethodRegistry::Add<ActiveTab>("Activate", &ActiveTab::Activate);
  MethodRegistry::Add<ActiveTab>("Deactivate", &ActiveTab::Deactivate);
  MethodRegistry::Add<ActiveTab>("SetActive", &ActiveTab::SetActive);
  TypeRegistry::RegisterComponent<UIColorState>();
  // ActiveTab above also publishes a "SetActive"; the template argument is what tells the two
  // entries apart.
  MethodRegistry::Add<UIColorState>("SetActive", &UIColorState::SetActive);
  TypeRegistry::RegisterComponent<UISwitchTextColor>();
  MethodRegistry::Add<UISwitchTextColor>("Activate", &UISwitchTextColor::Activate);
  TypeRegistry::RegisterComponent<AlternateImageSwitcher>();
  MethodRegistry::Add<AlternateImageSwitcher>("SetImage", &AlternateImageSwitcher::SetImage);
  MethodRegistry::Add<AlternateImageSwitcher>("InvokeEvent", &AlternateImageSwitcher::InvokeEvent);
  TypeRegistry::RegisterComponent<CarouselSlider>();
  MethodRegistry::Add<CarouselSlider>("ShowItem", &CarouselSlider::ShowItem);
  TypeRegistry::RegisterComponent<BtnShowItem>();
  MethodRegistry::Add<BtnShowItem>("OnClick", &BtnShowItem::OnClick);

  TypeRegistry::RegisterComponent<UIProductFilter>();
  // Both clearing methods sit on the filter itself, in addition to the separate clear buttons
  // registered below with their own OnClick.
  MethodRegistry::Add<UIProductFilter>("ClearBrandFilter", &UIProductFilter::ClearBrandFilter);
  MethodRegistry::Add<UIProductFilter>("ClearColorFilter", &UIProductFilter::ClearColorFilter);
  TypeRegistry::RegisterComponent<BtnAddBrandToFilter>();
  MethodRegistry::Add<BtnAddBrandToFilter>("OnClick", &BtnAddBrandToFilter::OnClick);
  TypeRegistry::RegisterComponent<BtnAddColorToFilter>();
  MethodRegistry::Add<BtnAddColorToFilter>("OnClick", &BtnAddColorToFilter::OnClick);
  TypeRegistry::RegisterComponent<BtnClearBrandFilter>();
  MethodRegistry::Add<BtnClearBrandFilter>("OnClick", &BtnClearBrandFilter::OnClick);
  TypeRegistry::RegisterComponent<BtnClearColorFilter>();
  MethodRegistry::Add<BtnClearColorFilter>("OnClick", &BtnClearColorFilter::OnClick);
  TypeRegistry::RegisterComponent<FilterDropdownPanelAnimation>();
  // The panel publishes two handlers, one for a toggle's change and one for a change of category,
  // so a rename of either has to be made in the string as well.
  MethodRegistry::Add<FilterDropdownPanelAnimation>(
      "OnToggleValueChange", &FilterDropdownPanelAnimation::OnToggleValueChange);
  MethodRegistry::Add<FilterDropdownPanelAnimation>(
      "OnCategoryChanged", &FilterDropdownPanelAnimation::OnCategoryChanged);
  TypeRegistry::RegisterComponent<ToggleAutoHide>();
}

}  // namespace scooter
