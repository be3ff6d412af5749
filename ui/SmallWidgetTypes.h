#pragma once

namespace scooter {

// Registers the small reusable widgets (paged views, carousels, spinners, relays)
// and the methods scene events call on them.
class SmallWidgetTypes {
 public:
  static void Register();
};

}  // namespace scooter
