/*
 * Enters three component types and a chosen set of their methods into the engine's registries
 * under string names. Scene data can reach a method here only through its string, so that string
 * has to stay the same when the C++ method is renamed.
 */
#include "ui/UITypes.h"

#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BtnChangeBackground.h"
#include "ui/BtnScene.h"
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
  MethodRegistry::Add<UIManager>("ShowOfferToShare", &UIManager::ShowOfferToShare);
  TypeRegistry::RegisterComponent<BtnChangeBackground>();
  // BtnScene registers the name "OnClick" as well; the class given as template argument tells the
  // two apart.
  MethodRegistry::Add<BtnChangeBackground>("OnClick", &BtnChangeBackground::OnClick);
  TypeRegistry::RegisterComponent<BtnScene>();
  MethodRegistry::Add<BtnScene>("OnClick", &BtnScene::OnClick);
}

}  // namespace scooter
