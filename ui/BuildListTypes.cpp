/*
 * Fills the engine's registries in one call: the value names of an enum, eight component types,
 * and the methods that can be looked up by a text name. It must run before anything looks up one
 * of these names. Adding a component or an action that scene files use means adding a line here as
 * well.
 */
#include "ui/BuildListTypes.h"

#include "engine/events/EnumNames.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BtnLoad.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/BtnSave.h"
#include "ui/BuildListRow.h"
#include "ui/LibraryBrandFilterItem.h"
#include "ui/LibraryPanel.h"
#include "ui/LoginSaveOfferContentSwitch.h"
#include "ui/SavePanel.h"
#include "ui/UIManager.h"

namespace scooter {

void BuildListTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  // The numbers are written out a second time here, apart from the enum itself: ARCHIVED is 1 in
  // both. A value added or renumbered in BuildAvailability has to be changed here too, as nothing
  // ties the two together.
  engine::EnumNames::Register<BuildAvailability>({{"INSTOCK", 0}, {"ARCHIVED", 1}});
  TypeRegistry::RegisterComponent<BtnLoadConfuration>();
  // It has no entry among the methods below, since code fills it through Show and LateUpdate does
  // the rest.
  TypeRegistry::RegisterComponent<BuildListRow>();
  TypeRegistry::RegisterComponent<LibraryPanel>();
  TypeRegistry::RegisterComponent<LibraryBrandFilterItem>();
  TypeRegistry::RegisterComponent<SavePanel>();
  TypeRegistry::RegisterComponent<BtnSave>();
  TypeRegistry::RegisterComponent<BtnLoad>();
  TypeRegistry::RegisterComponent<LoginSaveOfferContentSwitch>();

  // Each line ties a text name to a member function. The two are spelled alike, but the compiler
  // does not compare them: renaming the method and its pointer leaves the string as it was. Scene
  // files depend on the string, so changing it means changing the files that hold it.
  MethodRegistry::Add<BtnLoadConfuration>("OnClick", &BtnLoadConfuration::OnClick);
  MethodRegistry::Add<BtnLoadConfuration>("DeleteConfig", &BtnLoadConfuration::DeleteConfig);
  MethodRegistry::Add<LibraryPanel>("ShowInStock", &LibraryPanel::ShowInStock);
  MethodRegistry::Add<LibraryPanel>("ShowArchived", &LibraryPanel::ShowArchived);
  MethodRegistry::Add<LibraryPanel>("ShowOnlyStaffPicks", &LibraryPanel::ShowOnlyStaffPicks);
  MethodRegistry::Add<LibraryPanel>("ShowNotOnlyStaffPicks", &LibraryPanel::ShowNotOnlyStaffPicks);
  MethodRegistry::Add<LibraryPanel>("SetBrandFilter", &LibraryPanel::SetBrandFilter);
  MethodRegistry::Add<LibraryBrandFilterItem>("OnSelect", &LibraryBrandFilterItem::OnSelect);
  MethodRegistry::Add<SavePanel>("UpdateButtonState", &SavePanel::UpdateButtonState);
  MethodRegistry::Add<SavePanel>("OnSaveButtonClick", &SavePanel::OnSaveButtonClick);
  MethodRegistry::Add<BtnSave>("OnClick", &BtnSave::OnClick);
  MethodRegistry::Add<BtnLoad>("OnClick", &BtnLoad::OnClick);
  // For UIManager this function adds methods only; its component type is not among those
  // registered above.
  MethodRegistry::Add<UIManager>("SaveInputOnChange", &UIManager::SaveInputOnChange);
  MethodRegistry::Add<UIManager>("SaveInputOnChange2", &UIManager::SaveInputOnChange2);
  MethodRegistry::Add<UIManager>("BtnSaveConfiguration", &UIManager::BtnSaveConfiguration);
  MethodRegistry::Add<UIManager>("BtnSaveConfiguration2", &UIManager::BtnSaveConfiguration2);
  MethodRegistry::Add<UIManager>("BtnOverwriteSaveConfiguration1",
                                 &UIManager::BtnOverwriteSaveConfiguration1);
  MethodRegistry::Add<UIManager>("BtnOverwriteSaveConfiguration2",
                                 &UIManager::BtnOverwriteSaveConfiguration2);
  MethodRegistry::Add<UIManager>("HideOwerwriteDialog", &UIManager::HideOwerwriteDialog);
  MethodRegistry::Add<UIManager>("Btn_DeleteConfig", &UIManager::Btn_DeleteConfig);
  MethodRegistry::Add<UIManager>("HideDeleteConfigDialog", &UIManager::HideDeleteConfigDialog);
  MethodRegistry::Add<UIManager>("OnCustomOfTheWeekClick", &UIManager::OnCustomOfTheWeekClick);
}

}  // namespace scooter
