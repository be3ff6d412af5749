#pragma once

#include "ui/BtnClearFilter.h"

namespace scooter {

// Empties the brand filter and puts every entry of its list back to un-chosen.
class BtnClearBrandFilter : public BtnClearFilter {
  ENGINE_COMPONENT(BtnClearBrandFilter)
 protected:
  void Clear(UIProductFilter& f) override;
  void ResetEntry(engine::Node& entry) override;
};

}  // namespace scooter
