/*
 * Holds the user's current selection of products and keeps prices, conflicts and undo history in
 * step with it. SelectProduct swaps out the product of the same category, sorts the selection,
 * records the action, then refreshes the price list and the incompatible types. The history runs
 * from newest to oldest, and undoIndex is the 1-based position of the next action to undo. DoUndo
 * and DoRedo move that position and apply the action to both the ScooterBuilder and the selection,
 * without recording a new one. A complete scooter, when set, decides the cart type and which
 * products skip the individual stock check.
 */
#include "assembly/ProductsManager.h"

#include <algorithm>
#include <limits>

#include "assembly/ScooterBuilder.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "rules/CompatibilityRules.h"
#include "ui/GameEvent.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::Log;

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Null also when there is no ServerAPI, so callers treat a missing catalogue like an unknown
// product.
std::shared_ptr<Product> CatalogueProduct(int id) {
  ServerAPI* api = ServerAPI::Instance();
  return api ? api->GetProduct(id) : nullptr;
}
}  // namespace

ProductsManager::ProductsManager() {
  for (const auto& [first, second] : CompatibilityRules::Table())
    compTable.push_back({first, second});
  mInstance = this;
}

ProductsManager::~ProductsManager() {
  // Clears the pointer only if it still refers to this object, so destroying an older manager does
  // not unregister a newer one.
  if (mInstance == this) mInstance = nullptr;
}

void ProductsManager::Fields(engine::FieldVisitor& v) { v("partsChanges", partsChanges); }

// The selection starts empty as soon as the component exists, before any component's Start:
// the loading task may restore the autosaved build within the first frame's start pass.
void ProductsManager::Awake() { selectedProducts = {}; }

void ProductsManager::UpdatePriceList() {
  if (auto* ui = UIManager::Instance()) ui->UpdatePriceList();
}

// Marks categories already in the map and adds none.
void ProductsManager::FlagOtherCategories(int keptCategory) {
  for (auto& [catId, flag] : compatibilityUpdateNeeded)
    if (catId != keptCategory) flag = true;
}

// Gives the id of the product taken out, or 0 when the category had none; SelectProduct stores it
// as the action's old product.
int ProductsManager::RemoveCategory(int categoryId) {
  int removedId = 0;
  for (auto it = selectedProducts.begin(); it != selectedProducts.end();) {
    if ((*it)->category == categoryId) {
      removedId = (*it)->id;
      it = selectedProducts.erase(it);
    } else {
      ++it;
    }
  }
  return removedId;
}

bool ProductsManager::SelectProduct(int id, const std::string& sku) {
  std::shared_ptr<Product> product = CatalogueProduct(id);
  if (!product) {
    Log::Warning("SelectProduct: product " + std::to_string(id) +
                 " is not in the catalogue; the selection is unchanged");
    return false;
  }
  UserAction action{UserActionType::ChangeProduct, 0, id};
  FlagOtherCategories(product->category);
  // Has to run before the new product is added, or it would remove that one too, as both have the
  // same category.
  action.oldProductId = RemoveCategory(product->category);
  selectedProducts.push_back(product);
  SortSelectedProducts();

  std::shared_ptr<ProductOption> group = product->colorSizeOption;
  const bool hasValues = group && !group->values.empty();
  // "null" stands for no particular variant; a product without option values gets it whatever SKU
  // was passed.
  std::string wanted = hasValues ? sku : "null";
  if (wanted == "null" || wanted.empty()) {
    if (hasValues) {
      // With no variant asked for, the first value with a real SKU is chosen; if there is none,
      // the earlier choice stays.
      for (auto& value : group->values)
        if (value && IsRealSku(value->sku)) {
          product->selOptionValue = value;
          break;
        }
    } else {
      product->selOptionValue = nullptr;
    }
  } else {
    // The group cannot be null here, since a wanted SKU other than "null" needs option values. A
    // SKU that matches nothing leaves the earlier choice in place.
    for (auto& value : group->values)
      if (value && value->sku == wanted) product->selOptionValue = value;
  }

  // A new choice drops the undone actions, which stand at the front. With history C, B, A and two
  // undos, undoIndex is 3, so C and B go and the new action D gives D, A with undoIndex back at 1.
  const size_t undone = static_cast<size_t>(std::max(undoIndex - 1, 0));
  lastUserActions.erase(lastUserActions.begin(),
                        lastUserActions.begin() +
                            static_cast<std::ptrdiff_t>(std::min(undone, lastUserActions.size())));
  undoIndex = 1;
  lastUserActions.insert(lastUserActions.begin(), action);

  UpdatePriceList();
  CreateListOfIncompatibleTypes();
  return true;
}

std::shared_ptr<Product> ProductsManager::GetSelectedProductByCatID(int catID) const {
  for (auto& p : selectedProducts)
    if (p->category == catID) return p;
  return nullptr;
}

void ProductsManager::SortSelectedProducts() {
  if (selectedProducts.size() < 2) return;
  ServerAPI* api = ServerAPI::Instance();
  // Products of a category the catalogue does not list have no order: they go after every
  // listed one, in the order they were in.
  std::vector<std::shared_ptr<Product>> listed;
  // Runs parallel to listed, so each swap in the sort below must be made in both.
  std::vector<int> orders;
  std::vector<std::shared_ptr<Product>> unlisted;
  for (auto& p : selectedProducts) {
    auto category = api ? api->GetCategory(p->category) : nullptr;
    if (category) {
      listed.push_back(p);
      orders.push_back(category->order);
    } else {
      unlisted.push_back(p);
    }
  }
  for (size_t i = 0; i + 1 < listed.size(); ++i) {
    size_t min = i;
    for (size_t j = i + 1; j < listed.size(); ++j)
      if (orders[j] < orders[min]) min = j;
    std::swap(listed[i], listed[min]);
    std::swap(orders[i], orders[min]);
  }
  listed.insert(listed.end(), unlisted.begin(), unlisted.end());
  selectedProducts = std::move(listed);
}

// Returns a reference to the member list, which the next call overwrites.
const std::vector<std::string>& ProductsManager::CreateListOfIncompatibleTypes() {
  if (!incompatibleTypes) incompatibleTypes.emplace();
  std::vector<std::string>& out = *incompatibleTypes;
  std::vector<std::string> selected;
  for (auto& p : selectedProducts) selected.push_back(p->comp_alg);

  // The assignment also discards the previous result, so the table's conflicts are added to a
  // fresh list.
  out = CompatibilityRules::ForkRuleConflicts(selected);
  // A row works in both directions: the selected type of the pair makes the other one
  // incompatible.
  for (auto& row : compTable) {
    if (Contains(selected, row[0]))
      out.push_back(row[1]);
    else if (Contains(selected, row[1]))
      out.push_back(row[0]);
  }
  return out;
}

void ProductsManager::ResetProduct(int catId) {
  Log::Info("ResetProduct()");
  if (auto current = GetSelectedProductByCatID(catId)) {
    // Runs while the product is still selected; the shared pointer in current keeps it alive
    // through the erase.
    if (auto* builder = ScooterBuilder::Instance()) builder->ChangeToDefaultProduct(current->id);
    selectedProducts.erase(std::find(selectedProducts.begin(), selectedProducts.end(), current));
  }
  FlagOtherCategories(catId);
  CreateListOfIncompatibleTypes();
  UpdatePriceList();
  // Raised last, so listeners see the updated selection and conflicts.
  if (partsChanges) partsChanges->Raise();
}

void ProductsManager::ChangeProductOption(int catId,
                                          std::shared_ptr<ProductOptionValue> colorOptionValue) {
  if (auto current = GetSelectedProductByCatID(catId))
    current->selOptionValue = std::move(colorOptionValue);
  UpdatePriceList();
}

void ProductsManager::ClearSelectedProducts() {
  selectedProducts.clear();
  if (auto* ui = UIManager::Instance()) ui->UpdateIncompleteStatus(false);
}

void ProductsManager::ResetBuild() {
  selectedProducts = {};
  ResetActionQueue();
  // Keeps the categories in the map, so FlagOtherCategories can mark them again.
  for (auto& [catId, flag] : compatibilityUpdateNeeded) flag = false;
  completeScooter = nullptr;
}

void ProductsManager::ResetActionQueue() {
  undoIndex = 0;
  lastUserActions = {};
}

void ProductsManager::DoUndo() {
  // An index past the end means everything is undone: with two actions it goes 1, 2, 3 and stops
  // at 3.
  if (lastUserActions.empty() || undoIndex > static_cast<int>(lastUserActions.size())) return;
  // undoIndex is 0 only with an empty history; a history filled from outside counts as
  // nothing undone.
  const UserAction action = lastUserActions[static_cast<size_t>(std::max(undoIndex - 1, 0))];
  if (action.type == UserActionType::ChangeProduct) {
    ScooterBuilder* builder = ScooterBuilder::Instance();
    if (auto old = CatalogueProduct(action.oldProductId)) {
      if (builder) builder->ChangeProduct(old->id);
      // Takes out the product that the action had put in, as it shares the old one's category.
      RemoveCategory(old->category);
      selectedProducts.push_back(old);
    } else {
      // Without an old product in the catalogue, the category goes back to its default part and
      // leaves the selection.
      if (builder) builder->ChangeToDefaultProduct(action.newProductId);
      if (auto chosen = CatalogueProduct(action.newProductId))
        RemoveCategory(chosen->category);
      else
        Log::Warning("DoUndo: product " + std::to_string(action.newProductId) +
                     " is not in the catalogue");
    }
  }
  UpdatePriceList();
  ++undoIndex;
}

void ProductsManager::DoRedo() {
  // An index below 2 means nothing has been undone.
  if (lastUserActions.empty() || undoIndex < 2) return;
  // Stepping back first lands on the action undone last: after two undos of B, A the index goes
  // from 3 to 2 and A, at position 1, is applied again.
  --undoIndex;
  const UserAction action = lastUserActions[static_cast<size_t>(undoIndex - 1)];
  if (action.type == UserActionType::ChangeProduct) {
    if (auto chosen = CatalogueProduct(action.newProductId)) {
      if (auto* builder = ScooterBuilder::Instance()) builder->ChangeProduct(chosen->id);
      RemoveCategory(chosen->category);
      selectedProducts.push_back(chosen);
    } else {
      Log::Warning("DoRedo: product " + std::to_string(action.newProductId) +
                   " is not in the catalogue; skipped");
    }
  }
  UpdatePriceList();
}

bool ProductsManager::CheckIfSelectedProductIsInStock(const Product& p) const {
  if (p.inventory_level <= 0) return false;
  // The variant's stock counts only when its id is positive; otherwise the product's own level
  // decides.
  if (p.selOptionValue && p.selOptionValue->id > 0 && p.selOptionValue->inventory_level <= 0)
    return false;
  return true;
}

bool ProductsManager::CheckIfAllIndividualItemsAreInStock() const {
  for (auto& p : selectedProducts) {
    // Parts of the complete scooter and the scooter itself are not sold singly here, so their
    // levels are not looked at.
    if (IsPartOfComplete(p->id) || p->category == ServerAPI::COMPLETE_SCOOTER_CAT_ID) continue;
    if (!CheckIfSelectedProductIsInStock(*p)) return false;
  }
  return true;
}

bool ProductsManager::CheckIfScooterIsInStock() const {
  // Goes by the archived flag, not by a stock count.
  return completeScooter && !completeScooter->archived;
}

Cart_Type ProductsManager::GetCartType() const {
  if (!completeScooter) return Cart_Type::PARTS;
  // One product from outside the complete scooter makes the cart mixed; an empty selection still
  // counts as the scooter.
  for (auto& p : selectedProducts)
    if (!IsPartOfComplete(p->id)) return Cart_Type::MIXED;
  return Cart_Type::SCOOTER;
}

bool ProductsManager::IsPartOfComplete(int id) const {
  if (!completeScooter) return false;
  auto& ids = completeScooter->product_ids;
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

float ProductsManager::GetConfigurationPrice(const std::vector<int>& /*productIds*/) const {
  // Builds carry no price of their own; saved builds are sent with an amount of 0.
  return 0;
}

}  // namespace scooter
