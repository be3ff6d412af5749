#pragma once

namespace engine {

// Registers every widget component, the Sprite data object, the widgets' enumeration names
// and the widget methods scene actions may call ("Button.Press", "Toggle.SetIsOn", ...).
// Safe to call more than once.
void RegisterWidgetTypes();

}  // namespace engine
