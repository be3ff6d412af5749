#pragma once

namespace scooter {

// Makes the screen controller's types creatable by name and its methods callable from scene
// actions ("UIManager.BtnUndo").
class UITypes {
 public:
  static void Register();
};

}  // namespace scooter
