#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/ColorBlock.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {

class Graphic;

// A widget the pointer can press and select: tints its target graphic by state (normal,
// highlighted, pressed, selected, disabled) and becomes the selected object when pressed.
class Selectable : public Component, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ptr<Graphic> targetGraphic;

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  State currentState() const;
  // Makes this the event system's selected object.
  void Select();

  static const std::vector<Selectable*>& allSelectables() { return all_; }

  unsigned HandledEvents() const override {
    return PointerEnter | PointerExit | PointerDown | PointerUp | PointerHandler::Select | Deselect;
  }
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnSelect(PointerEventData&) override;
  void OnDeselect(PointerEventData&) override;

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void UpdateVisual();

 private:
  bool hovered_ = false, pressed_ = false, selected_ = false;
  static inline std::vector<Selectable*> all_;
};

}  // namespace engine
