/*
 * Asks ScooterBuilder on each click whether the build is finished, then opens the tab or shows the
 * panel.
 */
#include "ui/BtnScene.h"

#include "assembly/ScooterBuilder.h"
#include "engine/reflect/FieldVisitor.h"
#include "ui/ActiveTab.h"

namespace scooter {

void BtnScene::Fields(engine::FieldVisitor& v) { v("disabledBGMsgPanel", disabledBGMsgPanel); }

void BtnScene::OnClick() {
  ScooterBuilder* builder = ScooterBuilder::Instance();
  // No builder counts as an unfinished build.
  if (builder && builder->CheckIfCurBuildCompleted()) {
    if (auto* tab = GetComponent<ActiveTab>()) tab->Onclick();
  } else if (disabledBGMsgPanel) {
    disabledBGMsgPanel->SetActive(true);
  }
}

}  // namespace scooter
