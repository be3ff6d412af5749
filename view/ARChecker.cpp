/*
 * Runs a task at start that settles the AR state and then reveals arUI unless AR is unsupported.
 */
#include "view/ARChecker.h"

#include "engine/core/Log.h"
#include "engine/device/ARSession.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

using engine::ARSession;

void ARChecker::Fields(engine::FieldVisitor& v) { v("arUI", arUI); }

void ARChecker::Start() { StartTask(Check()); }

engine::Task ARChecker::Check() {
  if (ARSession::state() == ARSession::State::None ||
      ARSession::state() == ARSession::State::CheckingAvailability)
    co_await ARSession::CheckAvailability();
  // The state is read again after the wait; any value other than Unsupported counts as AR being
  // present.
  if (ARSession::state() == ARSession::State::Unsupported) {
    engine::Log::Info("AR is unsupported");
  } else {
    engine::Log::Info("AR is OK");
    ShowARUI();
  }
}

void ARChecker::ShowARUI() {
  if (arUI) arUI->SetActive(true);
}

}  // namespace scooter
