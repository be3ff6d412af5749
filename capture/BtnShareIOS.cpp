/*
 * Records each tap on the iOS share button and shows the message when the build is unfinished. A
 * missing builder counts as unfinished, and an unset message is skipped.
 */
#include "capture/BtnShareIOS.h"

#include "assembly/ScooterBuilder.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnShareIOS::Fields(engine::FieldVisitor& v) { v("incompleteMsg", incompleteMsg); }

void BtnShareIOS::OnClick() {
  engine::Analytics::LogEvent(engine::Analytics::EVENT_SHARE);
  ScooterBuilder* builder = ScooterBuilder::Instance();
  if ((!builder || !builder->CheckIfCurBuildCompleted()) && incompleteMsg)
    incompleteMsg->SetActive(true);
}

}  // namespace scooter
