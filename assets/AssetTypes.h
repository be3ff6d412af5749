#pragma once

namespace scooter {

// Makes the asset-delivery components known to scene files and model templates known to
// asset bundles. Safe to call any number of times; the controllers call it when created.
class AssetTypes {
 public:
  static void Register();
};

}  // namespace scooter
