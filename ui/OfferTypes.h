#pragma once

namespace scooter {

// Makes the More page's components (offers, notifications, store cards, links, the questions) and
// their actions known to scene files.
class OfferTypes {
 public:
  static void Register();
};

}  // namespace scooter
