#pragma once

#include <memory>
#include <vector>

#include "catalogue/Brand.h"
#include "catalogue/Configuration.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"
#include "ui/BuildAvailability.h"

namespace scooter {

class ActiveTab;
class BtnLoadConfuration;
class ConfirmationDialog;

// The library of complete scooters: a grid of entries with brand toggles, in-stock and
// archived filters and the staff picks. Shown for the first time, it asks the server for the
// library.
class LibraryPanel : public engine::Component {
  ENGINE_COMPONENT(LibraryPanel)
 public:
  engine::Ptr<engine::Node> itemTemplate;  // an entry with a BtnLoadConfuration, hidden
  engine::Ptr<engine::Node> itemsParent;   // the grid
  engine::Ptr<ActiveTab> libraryTabButton;
  engine::Ptr<engine::Node> brandFilterParent;    // carries the toggle group
  engine::Ptr<engine::Node> brandFilterTemplate;  // a LibraryBrandFilterItem toggle, hidden
  engine::Ptr<engine::Node> loadingGO;
  engine::Ptr<ConfirmationDialog> confirmationDialog;
  std::vector<engine::Ptr<BtnLoadConfuration>> buttonsList;
  int selectedBrand = 0;  // 0: all brands
  BuildAvailability selectedAvailability = BuildAvailability::INSTOCK;
  bool onlyStaffPicks = false;

  void GenerateItems(const std::vector<std::shared_ptr<Configuration>>& configList);
  void ShowInStock();
  void ShowArchived();
  void ShowOnlyStaffPicks();
  void ShowNotOnlyStaffPicks();
  void SetBrandFilter(int b);
  void ApplyFilters();
  void SetGridDimentions();
  void ClearBrands();
  void ClearLibrary();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;

 private:
  // A toggle for `brand`, or for all brands when it is absent.
  void AddBrandToggle(const std::shared_ptr<Brand>& brand);
  engine::Task LoadLibraryTask();
};

}  // namespace scooter
