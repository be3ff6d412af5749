/*
 * Fills two registries: one creates the widgets by type, the other finds a method by the name a
 * scene event gives. Register must run before scenes that use these widgets are loaded. A widget
 * needs an entry in the second registry just for methods called from scene events; those called
 * from code, such as ScrollButtons::ChangePos, have none here.
 */
#include "ui/SmallWidgetTypes.h"

#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/ItemWidthToScreenWidth.h"
#include "ui/RotateLoadingBar.h"
#include "ui/ScrollButtons.h"
#include "ui/ScrollSnapSimple.h"
#include "ui/UIActivationEvents.h"
#include "ui/UIEvents.h"
#include "ui/UIRotateImage.h"
#include "ui/UIScalingScrollPage.h"
#include "ui/UIScalingScrollPanel.h"
#include "ui/UIScrollPageIndicator.h"

namespace scooter {

void SmallWidgetTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  // A new widget needs its own line here before scene files can create it.
  TypeRegistry::RegisterComponent<ScrollSnapSimple>();
  TypeRegistry::RegisterComponent<ScrollButtons>();
  TypeRegistry::RegisterComponent<UIScalingScrollPanel>();
  TypeRegistry::RegisterComponent<UIScalingScrollPage>();
  TypeRegistry::RegisterComponent<UIScrollPageIndicator>();
  TypeRegistry::RegisterComponent<UIRotateImage>();
  TypeRegistry::RegisterComponent<RotateLoadingBar>();
  TypeRegistry::RegisterComponent<ItemWidthToScreenWidth>();
  TypeRegistry::RegisterComponent<UIEvents>();
  TypeRegistry::RegisterComponent<UIActivationEvents>();
  // The string is what scene events refer to, so renaming the C++ method is harmless while the
  // string stays, but changing the string breaks the scenes that use it.
  MethodRegistry::Add<ScrollSnapSimple>("MoveToPrev", &ScrollSnapSimple::MoveToPrev);
  MethodRegistry::Add<ScrollSnapSimple>("MoveToNext", &ScrollSnapSimple::MoveToNext);
  // This one takes an argument, the index of the page whose button turns grey.
  MethodRegistry::Add<ScrollButtons>("UpdateState", &ScrollButtons::UpdateState);
  MethodRegistry::Add<UIScalingScrollPanel>("ValueChange", &UIScalingScrollPanel::ValueChange);
  MethodRegistry::Add<UIRotateImage>("Rotate", &UIRotateImage::Rotate);
  MethodRegistry::Add<UIActivationEvents>("Activate", &UIActivationEvents::Activate);
}

}  // namespace scooter
