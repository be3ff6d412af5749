/*
 * Enters the viewing and AR components, some of their methods and the names of one enum into the
 * engine's registries. Types go in by template argument, methods as a string paired with a member
 * pointer, and enum values as a string paired with a number. The calls use no results from one
 * another. The strings are the part the compiler cannot check against the code.
 */
#include "view/ViewTypes.h"

#include "catalogue/CategoryEnum.h"
#include "engine/device/ARPlaneManager.h"
#include "engine/device/ARRaycastManager.h"
#include "engine/device/ARSession.h"
#include "engine/events/EnumNames.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BtnChangeBackgroundFromUrl.h"
#include "view/ARChecker.h"
#include "view/AREventsReporter.h"
#include "view/ARManager.h"
#include "view/ARPlaneVisualizer.h"
#include "view/BackgroundImage.h"
#include "view/BackgroundsLoader.h"
#include "view/BagCamera.h"
#include "view/CameraCtrl.h"
#include "view/Part3DPointer.h"
#include "view/PlacementController.h"
#include "view/RenderDepth.h"
#include "view/ViewportSizeChanger.h"
#include "view/WeightPointersController.h"

namespace scooter {

void ViewTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  // The engine's own AR components are registered here along with the program's;
  // PlacementController, for one, looks up an ARRaycastManager on its node.
  TypeRegistry::RegisterComponent<engine::ARSession>();
  TypeRegistry::RegisterComponent<engine::ARPlaneManager>();
  TypeRegistry::RegisterComponent<engine::ARRaycastManager>();
  TypeRegistry::RegisterComponent<ARManager>();
  TypeRegistry::RegisterComponent<ARChecker>();
  TypeRegistry::RegisterComponent<ARPlaneVisualizer>();
  TypeRegistry::RegisterComponent<PlacementController>();
  TypeRegistry::RegisterComponent<AREventsReporter>();
  TypeRegistry::RegisterComponent<Part3DPointer>();
  TypeRegistry::RegisterComponent<WeightPointersController>();
  TypeRegistry::RegisterComponent<BackgroundImage>();
  TypeRegistry::RegisterComponent<BackgroundsLoader>();
  TypeRegistry::RegisterComponent<BtnChangeBackgroundFromUrl>();
  // The string is a separate copy of the method's name. Renaming the method in code leaves it
  // unchanged, so existing references by string keep their meaning.
  MethodRegistry::Add<BtnChangeBackgroundFromUrl>("OnClick", &BtnChangeBackgroundFromUrl::OnClick);
  TypeRegistry::RegisterComponent<RenderDepth>();
  TypeRegistry::RegisterComponent<CameraCtrl>();
  TypeRegistry::RegisterComponent<BagCamera>();
  TypeRegistry::RegisterComponent<ViewportSizeChanger>();
  // The component also calls this method itself in Start, so the registered name serves later
  // calls.
  MethodRegistry::Add<ViewportSizeChanger>("ChangeSize", &ViewportSizeChanger::ChangeSize);
  // Each name carries its number explicitly, 0 to 8 without gaps. The numbers are plain literals,
  // so reordering the enum would not update them, and a new category needs its own pair here.
  engine::EnumNames::Register<CategoryEnum>({{"DECK", 0},
                                             {"FORK", 1},
                                             {"BAR", 2},
                                             {"CLAMP", 3},
                                             {"HEADSET", 4},
                                             {"GRIPS", 5},
                                             {"WHEELS", 6},
                                             {"GRIPTAPE", 7},
                                             {"SCOOTER", 8}});
  MethodRegistry::Add<ARManager>("SwitchToARMode", &ARManager::SwitchToARMode);
  MethodRegistry::Add<ARManager>("SwitchToNormalMode", &ARManager::SwitchToNormalMode);
  MethodRegistry::Add<ARManager>("BtnChangePosition", &ARManager::BtnChangePosition);
  // Calling this by name does more than raise the event: it also marks the first placement as
  // done, so a following PlaceObject uses the stored position.
  MethodRegistry::Add<PlacementController>("CallOnFirstTimePlaced",
                                           &PlacementController::CallOnFirstTimePlaced);
  // Unlike OnPruductsUpdated and DeactivateAllPointers below, this method takes an argument, a
  // bool that shows or hides the weights.
  MethodRegistry::Add<WeightPointersController>("Activate", &WeightPointersController::Activate);
  // The string repeats the member's spelling letter for letter; whoever refers to the method by
  // name must use this same spelling.
  MethodRegistry::Add<WeightPointersController>("OnPruductsUpdated",
                                                &WeightPointersController::OnPruductsUpdated);
  MethodRegistry::Add<WeightPointersController>("DeactivateAllPointers",
                                                &WeightPointersController::DeactivateAllPointers);
}

}  // namespace scooter
