#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventValue.h"

namespace engine {

// One scene action of an event list: a registered method ("ActiveTab.Onclick") called on a
// target object, with a fixed argument or (argKind None on a method that takes one) the value
// the event carries. Fields are listed so Instantiate copies the action and remaps a target
// inside the copied tree.
struct PersistentCall {
  Ptr<Object> target;
  std::string method;
  ArgKind argKind = ArgKind::None;
  bool boolArgument = false;
  int intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;

  // The fixed argument as a value (monostate when there is none).
  EventValue Argument() const;
  void SetArgument(const EventValue& value);

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("method", method);
    v("argKind", argKind);
    v("boolArgument", boolArgument);
    v("intArgument", intArgument);
    v("floatArgument", floatArgument);
    v("stringArgument", stringArgument);
  }
};

}  // namespace engine
