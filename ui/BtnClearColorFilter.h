#pragma once

#include "ui/BtnClearFilter.h"

namespace scooter {

// Empties the colour filter and puts every entry of its list back to un-chosen.
class BtnClearColorFilter : public BtnClearFilter {
  ENGINE_COMPONENT(BtnClearColorFilter)
 protected:
  void Clear(UIProductFilter& f) override;
  void ResetEntry(engine::Node& entry) override;
};

}  // namespace scooter
