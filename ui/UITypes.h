#pragma once

namespace scooter {

// Makes the screen's component types creatable by name and their methods callable from scene
// actions ("ActiveTab.Onclick", "UIManager.BtnUndo").
class UITypes {
 public:
  static void Register();
};

}  // namespace scooter
