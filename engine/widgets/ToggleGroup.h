#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
  ENGINE_COMPONENT(ToggleGroup)
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Switches the others off (with or without their change events).
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // With switching off forbidden and none on, the first toggle goes on.
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override { EnsureValidState(); }

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace engine
