#include "ui/UITypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/MethodRegistry.h"
#include "ui/ActiveTab.h"
#include "ui/BtnChangeProduct.h"
#include "ui/BtnShowOptions.h"
#include "ui/UIManager.h"

namespace scooter {

void UITypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<UIManager>();
  MethodRegistry::Add<UIManager>("BtnUndo", &UIManager::BtnUndo);
  MethodRegistry::Add<UIManager>("BtnRedo", &UIManager::BtnRedo);
  MethodRegistry::Add<UIManager>("SwitchToPartsTab", &UIManager::SwitchToPartsTab);
  MethodRegistry::Add<UIManager>("LockCameraView", &UIManager::LockCameraView);
  MethodRegistry::Add<UIManager>("UnlockCameraView", &UIManager::UnlockCameraView);
  MethodRegistry::Add<UIManager>("ResetCameraPos", &UIManager::ResetCameraPos);
  MethodRegistry::Add<UIManager>("ShowStartLoadingPanel", &UIManager::ShowStartLoadingPanel);
  MethodRegistry::Add<UIManager>("HideStartLoadingPanel", &UIManager::HideStartLoadingPanel);

  TypeRegistry::RegisterComponent<ActiveTab>();
  MethodRegistry::Add<ActiveTab>("Onclick", &ActiveTab::Onclick);
  MethodRegistry::Add<ActiveTab>("Activate", &ActiveTab::Activate);
  MethodRegistry::Add<ActiveTab>("Deactivate", &ActiveTab::Deactivate);
  MethodRegistry::Add<ActiveTab>("SetActive", &ActiveTab::SetActive);

  TypeRegistry::RegisterComponent<BtnChangeProduct>();
  TypeRegistry::RegisterComponent<BtnShowOptions>();
}

}  // namespace scooter
