#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assembly/Cart_Type.h"
#include "assembly/UserAction.h"
#include "catalogue/Configuration.h"
#include "catalogue/Product.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace scooter {

class GameEvent;

// The shopper's build as data: one product per category, the chosen variants, the
// compatibility classes the build rules out, undo and redo, and the complete scooter the
// build came from. The 3D model follows through ScooterBuilder.
class ProductsManager : public engine::Component {
  ENGINE_COMPONENT(ProductsManager)
 public:
  static ProductsManager* Instance() { return mInstance; }
  ProductsManager();
  ~ProductsManager() override;

  engine::Ptr<GameEvent> partsChanges;
  std::vector<std::shared_ptr<Product>> selectedProducts;
  std::optional<std::vector<std::string>> incompatibleTypes;  // absent until first built
  std::vector<std::array<std::string, 2>> compTable;
  std::shared_ptr<Configuration> completeScooter;
  std::map<int, bool> compatibilityUpdateNeeded;
  std::vector<UserAction> lastUserActions;  // newest first
  int undoIndex = 0;

  // Chooses catalogue product `id` for its category; `sku` names the wanted variant, or is
  // "null" or empty for the first variant that has a sku. An id the catalogue does not
  // have is refused (false) and changes nothing.
  bool SelectProduct(int id) { return SelectProduct(id, "null"); }
  bool SelectProduct(int id, const std::string& sku);
  std::shared_ptr<Product> GetSelectedProductByCatID(int catID) const;
  void SortSelectedProducts();
  const std::vector<std::string>& CreateListOfIncompatibleTypes();
  void ResetProduct(int catId);
  void ChangeProductOption(int catId, std::shared_ptr<ProductOptionValue> colorOptionValue);
  void ClearSelectedProducts();
  void ResetBuild();
  void ResetActionQueue();
  void DoUndo();
  void DoRedo();

  bool CheckIfAllIndividualItemsAreInStock() const;
  bool CheckIfScooterIsInStock() const;
  bool CheckIfSelectedProductIsInStock(const Product& p) const;
  Cart_Type GetCartType() const;
  bool IsPartOfComplete(int id) const;
  float GetConfigurationPrice(const std::vector<int>& productIds) const;

  std::map<int, bool>& CompatibilityUpdateNeeded() { return compatibilityUpdateNeeded; }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  void FlagOtherCategories(int keptCategory);
  // Removes every selected product of the category; returns the id of the last removed.
  int RemoveCategory(int categoryId);
  void UpdatePriceList();

  static inline ProductsManager* mInstance = nullptr;
};

}  // namespace scooter
