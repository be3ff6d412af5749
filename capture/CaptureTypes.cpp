/*
 * Enters the capture components in the engine's type registry and their button handlers in its
 * method registry, where each handler is filed under its class and a string name.
 * AndroidImageOpener and ScreenshotMaker get no handler: the first is called from
 * CaptureController, the second works from its own Update.
 */
#include "capture/CaptureTypes.h"

#include "capture/AndroidImageOpener.h"
#include "capture/BtnShareAndroid.h"
#include "capture/BtnShareIOS.h"
#include "capture/CaptureController.h"
#include "capture/ScreenshotMaker.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {

void CaptureTypes::Register() {
  using engine::MethodRegistry;
  engine::TypeRegistry::RegisterComponent<BtnShareAndroid>();
  engine::TypeRegistry::RegisterComponent<BtnShareIOS>();
  engine::TypeRegistry::RegisterComponent<CaptureController>();
  engine::TypeRegistry::RegisterComponent<AndroidImageOpener>();
  engine::TypeRegistry::RegisterComponent<ScreenshotMaker>();
  MethodRegistry::Add<BtnShareAndroid>("OnClick", &BtnShareAndroid::OnClick);
  MethodRegistry::Add<BtnShareAndroid>("OnBrowseGalleryButtonPress",
                                       &BtnShareAndroid::OnBrowseGalleryButtonPress);
  MethodRegistry::Add<BtnShareIOS>("OnClick", &BtnShareIOS::OnClick);
  MethodRegistry::Add<CaptureController>("Capture", &CaptureController::Capture);
  // This handler and ChangeRecordingUI take a bool, so a control bound to them has to supply one.
  MethodRegistry::Add<CaptureController>("OpenLastCapture", &CaptureController::OpenLastCapture);
  MethodRegistry::Add<CaptureController>("ChangeRecordingUI",
                                         &CaptureController::ChangeRecordingUI);
}

}  // namespace scooter
